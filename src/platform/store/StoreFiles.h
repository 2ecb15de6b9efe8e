#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The file-system side of the settings store: naming things in log lines, telling what sits at
// the store's path, and moving a file that cannot be used out of the way.
namespace engine::store_files {

// Text between quotes with control characters escaped, so a key or a file name can never break
// a log line.
std::string Quoted(std::string_view text);
std::string QuotedPath(const std::filesystem::path& path);

// What kind of thing is at path when it is not a regular file ("a FIFO", "a folder", "a link to
// nothing"); empty for a regular file (also one reached through a link) and for nothing at all.
std::string NotRegular(const std::filesystem::path& path);

// True for an empty file (SQLite starts a fresh database in it) or one that begins with the
// SQLite header string. Never blocks, whatever is at path.
bool LooksLikeSqlite(const std::filesystem::path& file);

// True when this process may not change the file or its folder (SQLite needs both).
bool IsReadOnly(const std::filesystem::path& file);

// A file: URI for SQLite, with the characters that URIs give a meaning escaped.
std::string FileUri(const std::filesystem::path& path, std::string_view query);

// Renames `file` (whatever it is: a link is moved, never what it points to) and its -wal, -shm
// and -journal files to <file>.<word>-<local time>, with a counter when that name is taken so
// an earlier one is never replaced. Returns the new name, or empty with `error` set when `file`
// itself could not be moved; side files that could not be moved are listed in `sideProblems`.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view word,
                                std::string& error, std::string& sideProblems);

}  // namespace engine::store_files
