#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace engine::sdk_files {

// "2026-12-22T23:17:31.250Z": UTC with milliseconds.
std::string UtcTimestamp(std::chrono::system_clock::time_point when);

// Replaces `path` with `text` through a temporary file, so a reader never sees half a file.
// Returns an empty string on success, otherwise what went wrong.
std::string WriteFileAtomically(const std::filesystem::path& path, const std::string& text);

// Appends one line (a line feed is added). Returns an empty string or what went wrong.
std::string AppendLine(const std::filesystem::path& path, const std::string& line);

}  // namespace engine::sdk_files
