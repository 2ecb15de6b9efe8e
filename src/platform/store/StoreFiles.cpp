/*
 * Answers what sits at a path, escapes text for logs and URIs, and renames a file out of the way
 * together with its side files. Exists looks at the entry itself, so a dangling link counts as
 * present, while NotRegular and LooksLikeSqlite follow links to the target. MoveAside takes a free
 * name from AsideName and renames the main file first; that one rename decides success.
 */
#include "platform/store/StoreFiles.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::store_files {
namespace {

// Shared by AnyExists and MoveAside, so a name counts as free only if no side file would land on
// an existing one either.
constexpr std::array<std::string_view, 3> kSideFileSuffixes = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool AnyExists(const std::filesystem::path& path) {
  if (Exists(path)) return true;
  for (std::string_view suffix : kSideFileSuffixes)
    if (Exists(WithSuffix(path, suffix))) return true;
  return false;
}

std::filesystem::path AsideName(const std::filesystem::path& file, std::string_view word) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::filesystem::path base = WithSuffix(file, "." + std::string(word) + "-" + stamp);
  std::filesystem::path candidate = base;
  // Each round starts again from base, so the names run <base>, <base>-2, <base>-3 and the
  // counters do not pile up.
  for (int n = 2; AnyExists(candidate); ++n) {
    candidate = WithSuffix(base, "-");
    candidate += std::to_string(n);
  }
  return candidate;
}

}  // namespace

// A tab comes out as \x09. Backslashes are doubled so that such an escape cannot be confused with
// the same characters in the text. Bytes from 0x80 up pass unchanged, which keeps UTF-8 readable.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string QuotedPath(const std::filesystem::path& path) {
  return Quoted(std::string_view(path.native()));
}

std::string NotRegular(const std::filesystem::path& path) {
  std::error_code ec;
  if (!Exists(path)) return {};
  // Follows links, so a link to a regular file gives regular. As Exists has already found an
  // entry, not_found here means a link whose target is missing.
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  switch (status.type()) {
    case std::filesystem::file_type::regular:
      return {};
    case std::filesystem::file_type::fifo:
      return "a FIFO";
    case std::filesystem::file_type::socket:
      return "a socket";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
      return "a device";
    case std::filesystem::file_type::directory:
      return "a folder";
    case std::filesystem::file_type::not_found:
      return "a link to nothing";
    default:
      return "not a regular file";
  }
}

bool LooksLikeSqlite(const std::filesystem::path& file) {
  constexpr std::string_view kHeader("SQLite format 3\0", 16);
  // O_NONBLOCK: a file swapped for a FIFO since it was looked at opens without waiting.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return true;  // let SQLite report why it cannot be opened
  struct stat info {};
  char head[16];
  ssize_t got = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = ::read(fd, head, sizeof head);
  ::close(fd);
  // A failed read is treated like a failed open.
  if (got < 0) return true;
  // A file of 1 to 15 bytes is refused, since the shorter view cannot equal the 16-byte header,
  // which includes its closing zero byte.
  return got == 0 || std::string_view(head, static_cast<size_t>(got)) == kHeader;
}

bool IsReadOnly(const std::filesystem::path& file) {
  // The folder counts because SQLite creates its log and index files beside the database. A file
  // that does not exist also answers true, as access fails for it.
  return ::access(file.c_str(), W_OK) != 0 || ::access(file.parent_path().c_str(), W_OK) != 0;
}

// For example "a%b?.db" becomes "a%25b%3F.db"; unescaped, the ? would start the query early.
// Slashes stay as they are.
std::string FileUri(const std::filesystem::path& path, std::string_view query) {
  std::string uri = "file:";
  for (char c : path.native()) {
    if (c == '%' || c == '?' || c == '#' || static_cast<unsigned char>(c) < 0x20) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?" + std::string(query);
}

std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view word,
                                std::string& error, std::string& sideProblems) {
  const std::filesystem::path aside = AsideName(file, word);
  std::error_code ec;
  // Nothing else has been touched yet, so a failure here leaves the file and its side files in
  // place. The new name is in the same folder, so the rename stays on one file system.
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  for (std::string_view suffix : kSideFileSuffixes) {
    const std::filesystem::path side = WithSuffix(file, suffix);
    if (!Exists(side)) continue;
    // The suffix goes after the new name, so SQLite still finds the log that belongs to the moved
    // database. A failure is noted and the loop goes on to the next side file.
    std::filesystem::rename(side, WithSuffix(aside, suffix), ec);
    if (ec) sideProblems += "; cannot move " + QuotedPath(side) + " (" + ec.message() + ")";
  }
  return aside;
}

}  // namespace engine::store_files
