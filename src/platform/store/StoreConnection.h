#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::store_detail {

using Rows = std::vector<std::pair<std::string, int>>;

// What a look at a settings file found.
struct Verdict {
  enum class Kind {
    kValid,
    kInvalid,   // the bytes are not a settings store: the file may be moved aside
    kUnusable,  // a passing condition of the machine (locked, full, failing): the file is kept
  } kind = Kind::kValid;
  std::string detail;
};

// One SQLite connection holding the settings table: a file or memory.
class Connection {
 public:
  enum class Read { kFound, kMissing, kFailed };

  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens path; on failure returns null and fills rc and error. Until Setup, closing never
  // checkpoints a log into the file, so a file on trial is left exactly as it was found.
  static std::unique_ptr<Connection> Open(const std::string& path, int flags, int& rc,
                                          std::string& error);

  // Is the file a settings store (an empty database counts as a fresh one)?
  Verdict Validate();
  // Logs each row that no key of the game can hold; they read as missing.
  void ReportBadValues(const std::string& file);
  // Makes the connection ready for reads and writes; returns the problem when it cannot be.
  std::optional<std::string> Setup(bool inMemory);
  // Keeps the write-ahead index in this process's memory (no -shm file), for reading a file
  // whose index cannot be made. Must come before the first read.
  bool UseExclusiveLocking();
  // How long a write waits for another process holding the file.
  void SetBusyTimeout(int milliseconds);

  Read Get(std::string_view key, int& value);
  bool Set(std::string_view key, int value);
  // Appends every row in key order; false when reading stopped early (rows so far are kept).
  bool ReadAll(Rows& rows);

  // A write transaction that takes the file's write lock at once.
  bool Begin();
  bool Commit();
  void Rollback();

  const std::string& LastError() const { return lastError_; }
  // SQLite's result code of the last failure.
  int LastCode() const { return lastCode_; }

 private:
  explicit Connection(sqlite3* db) : db_(db) {}

  std::string Error();
  Verdict Failure(int rc);
  bool Prepare(const char* sql, sqlite3_stmt*& statement);
  int QueryText(const char* sql, std::string& text);
  void Finish(sqlite3_stmt* statement, bool failed);

  sqlite3* db_;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  std::string lastError_;
  int lastCode_ = 0;
};

// Result codes that say the file's content is not a settings store, as opposed to a passing
// condition of the machine (locked, out of memory, full, I/O error) that must not cost the file.
bool MeansInvalidFile(int rc);

}  // namespace engine::store_detail
