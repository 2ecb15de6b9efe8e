/*
 * Provides timestamps and file writes for the SDK back ends. Both writers create the parent
 * directory first and report failure as text, so callers test for an empty string instead of
 * catching file errors.
 */
#include "platform/sdk/SdkFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

namespace engine::sdk_files {
namespace {

std::string Failure(const std::string& what, const std::filesystem::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

std::string EnsureParent(const std::filesystem::path& path) {
  std::error_code error;
  // A bare file name has no parent and needs no directory. A directory that already exists is not
  // an error.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  if (error) return "cannot create " + path.parent_path().string() + ": " + error.message();
  return {};
}

}  // namespace

std::string UtcTimestamp(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  std::time_t seconds = system_clock::to_time_t(when);
  // Keeps only the part below a second: 1250 ms since the epoch gives 250.
  auto millis = duration_cast<milliseconds>(when.time_since_epoch()).count() % 1000;
  if (millis < 0) millis += 1000;
  std::tm parts{};
  // The reentrant form fills the local struct rather than a shared static one.
  gmtime_r(&seconds, &parts);
  char text[40];
  size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  // The date and time take 19 characters, so the suffix starts at text + 19 and the result is 24
  // long.
  std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
  return text;
}

std::string WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
  if (std::string error = EnsureParent(path); !error.empty()) return error;
  std::filesystem::path temporary = path;
  // Appends to the file name, so "a.json" becomes "a.json.tmp" in the same directory and the
  // rename stays within one file system.
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return Failure("cannot write", temporary, errno);
    out << text;
    // Pushes buffered bytes out now, so a full disk shows in the check below instead of being lost
    // in the destructor.
    out.flush();
    if (!out) return Failure("cannot write", temporary, errno);
  }
  std::error_code error;
  // The scope above has closed the stream, so the complete file takes the old one's place.
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return "cannot replace " + path.string() + ": " + error.message();
  }
  return {};
}

std::string AppendLine(const std::filesystem::path& path, const std::string& line) {
  if (std::string error = EnsureParent(path); !error.empty()) return error;
  // Opening a FIFO for writing would wait for a reader for ever.
  std::error_code ec;
  // A missing file passes this check and is created by the open below.
  if (const auto status = std::filesystem::status(path, ec);
      std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return "cannot append to " + path.string() + ": it is not a regular file";
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return Failure("cannot append to", path, errno);
  out << line << '\n';
  out.flush();
  if (!out) return Failure("cannot append to", path, errno);
  return {};
}

}  // namespace engine::sdk_files
