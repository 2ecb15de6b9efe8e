#include "platform/store/SettingsStore.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#ifdef __EMSCRIPTEN__
#include "platform/store/BrowserStorage.h"
#endif

namespace engine {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL) STRICT, WITHOUT ROWID";
// The column layout above as pragma_table_info reports it: name, type, notnull, pk.
constexpr const char* kTableLayoutQuery =
    "SELECT group_concat(name || ' ' || type || ' ' || \"notnull\" || ' ' || pk, ',') "
    "FROM (SELECT * FROM pragma_table_info('settings') ORDER BY cid)";
constexpr std::string_view kExpectedTableLayout = "key TEXT 1 1,value INTEGER 1 0";
// Rows another program may have written that no key of the game can hold: each is logged once
// when the file opens and reads as missing, so its key falls back to its default.
constexpr const char* kBadValuesQuery =
    "SELECT key, quote(value) FROM settings WHERE typeof(key) <> 'text' "
    "OR typeof(value) <> 'integer' OR value NOT BETWEEN -2147483648 AND 2147483647";

constexpr std::array<std::string_view, 3> kSideFileSuffixes = {"-wal", "-shm", "-journal"};

// How long a write waits for another process (a second copy of the game) holding the file.
constexpr int kBusyTimeoutMs = 2000;

SettingsStore* g_current = nullptr;

// Keys and file names go into log lines between quotes, with control characters escaped so a
// key can never break a line.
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

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

bool AnyExists(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
  for (std::string_view suffix : kSideFileSuffixes)
    if (std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(path, suffix), ec)))
      return true;
  return false;
}

// settings.db.corrupt-<local time>, with a counter when that name (or one of its side files)
// is already taken, so an earlier damaged file is never replaced.
std::filesystem::path AsideName(const std::filesystem::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::filesystem::path base = WithSuffix(file, std::string(".corrupt-") + stamp);
  std::filesystem::path candidate = base;
  for (int n = 2; AnyExists(candidate); ++n) {
    candidate = WithSuffix(base, "-");
    candidate += std::to_string(n);
  }
  return candidate;
}

// True for an empty file (SQLite starts a fresh database in it) or one that begins with the
// SQLite header string.
bool LooksLikeSqlite(const std::filesystem::path& file) {
  constexpr std::string_view kHeader("SQLite format 3\0", 16);
  // Never blocks: the caller has refused anything but a regular file, and a file swapped for a
  // FIFO since then opens without waiting for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return true;  // let SQLite report why it cannot be opened
  struct stat info {};
  char head[16];
  ssize_t got = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = ::read(fd, head, sizeof head);
  ::close(fd);
  if (got < 0) return true;
  return got == 0 || std::string_view(head, static_cast<size_t>(got)) == kHeader;
}

// What kind of thing is at path, when it is not a regular file ("a FIFO"); empty otherwise.
std::string NotRegular(const std::filesystem::path& path) {
  std::error_code ec;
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

// A file: URI for SQLite, with the characters that URIs give a meaning escaped.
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

// True when this process may not change the file or its folder (SQLite needs both).
bool IsReadOnly(const std::filesystem::path& file) {
  return ::access(file.c_str(), W_OK) != 0 || ::access(file.parent_path().c_str(), W_OK) != 0;
}

// Result codes that say the file's content is not a settings store, as opposed to a passing
// condition of the machine (locked, out of memory, I/O error) that must not cost the file.
bool MeansInvalidFile(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
      return true;
    default:
      return false;
  }
}

struct Verdict {
  enum class Kind { kValid, kInvalid, kUnusable } kind = Kind::kValid;
  std::string detail;
};

}  // namespace

class SettingsStore::Connection {
 public:
  enum class Read { kFound, kMissing, kFailed };

  ~Connection() {
    for (sqlite3_stmt* statement : {get_, set_, all_}) sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
  }

  // Opens path; on failure returns null and fills rc and error.
  static std::unique_ptr<Connection> Open(const std::string& path, int flags, int& rc,
                                          std::string& error) {
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
      error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      sqlite3_close_v2(db);
      return nullptr;
    }
    auto connection = std::unique_ptr<Connection>(new Connection(db));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // While the file is on trial, closing must not checkpoint a log into it: a damaged file is
    // moved aside exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return connection;
  }

  // Is the file a settings store (an empty database counts as a fresh one)?
  Verdict Validate() {
    std::string text;
    if (int rc = QueryText("PRAGMA integrity_check", text); rc != SQLITE_OK) return Failure(rc);
    if (text != "ok") return {Verdict::Kind::kInvalid, "damaged: " + text};
    if (int rc = QueryText("SELECT count(*) FROM sqlite_schema", text); rc != SQLITE_OK)
      return Failure(rc);
    if (text == "0") return {};
    if (int rc = QueryText(kTableLayoutQuery, text); rc != SQLITE_OK) return Failure(rc);
    if (text != kExpectedTableLayout)
      return {Verdict::Kind::kInvalid, "it has no settings table of the expected layout"};
    return {};
  }

  // Logs each row that no key of the game can hold (see kBadValuesQuery).
  void ReportBadValues(const std::string& file) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, kBadValuesQuery, -1, &statement, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
      Log::Write("settings: " + Quoted(key ? key : "") + " in " + file + " holds " +
                 Quoted(value ? value : "") +
                 ", which is not a 32-bit integer; that setting starts from its default");
    }
    sqlite3_finalize(statement);
  }

  // Makes the connection ready for reads and writes; returns the problem when it cannot be.
  std::optional<std::string> Setup(bool inMemory) {
    if (sqlite3_db_readonly(db_, "main") == 1) return std::string("the file is read-only");
    std::string text;
    if (!inMemory) {
      if (QueryText("PRAGMA journal_mode=WAL", text) != SQLITE_OK) return Error();
      if (sqlite3_stricmp(text.c_str(), "wal") != 0)
        return "cannot use write-ahead logging (journal mode " + text + ")";
      if (QueryText("PRAGMA synchronous=FULL", text) != SQLITE_OK) return Error();
    }
    if (QueryText(kCreateTable, text) != SQLITE_OK) return Error();
    if (!Prepare("SELECT value FROM settings WHERE key = ?1", get_) ||
        !Prepare("INSERT INTO settings (key, value) VALUES (?1, ?2) "
                 "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                 set_))
      return Error();
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return std::nullopt;
  }

  Read Get(std::string_view key, int& value) {
    BindKey(get_, key);
    const int rc = sqlite3_step(get_);
    Read result = Read::kFailed;
    if (rc == SQLITE_ROW) {
      result = Read::kMissing;
      if (HoldsInt(get_, 0)) {
        value = sqlite3_column_int(get_, 0);
        result = Read::kFound;
      }
    } else if (rc == SQLITE_DONE) {
      result = Read::kMissing;
    }
    Finish(get_, result == Read::kFailed);
    return result;
  }

  bool Set(std::string_view key, int value) {
    BindKey(set_, key);
    sqlite3_bind_int(set_, 2, value);
    const bool ok = sqlite3_step(set_) == SQLITE_DONE;
    Finish(set_, !ok);
    return ok;
  }

  // Appends every row in key order; false when reading stopped early (rows so far are kept).
  bool ReadAll(std::vector<std::pair<std::string, int>>& rows) {
    if (!all_ && !Prepare("SELECT key, value FROM settings ORDER BY key", all_)) return false;
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
      if (sqlite3_column_type(all_, 0) != SQLITE_TEXT || !HoldsInt(all_, 1)) continue;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
      const int bytes = sqlite3_column_bytes(all_, 0);
      rows.emplace_back(std::string(text ? text : "", static_cast<size_t>(bytes)),
                        sqlite3_column_int(all_, 1));
    }
    Finish(all_, rc != SQLITE_DONE);
    return rc == SQLITE_DONE;
  }

  const std::string& LastError() const { return lastError_; }

 private:
  explicit Connection(sqlite3* db) : db_(db) {}

  std::string Error() {
    lastError_ = sqlite3_errmsg(db_);
    return lastError_;
  }

  Verdict Failure(int rc) {
    return {MeansInvalidFile(rc) ? Verdict::Kind::kInvalid : Verdict::Kind::kUnusable, Error()};
  }

  bool Prepare(const char* sql, sqlite3_stmt*& statement) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) ==
           SQLITE_OK;
  }

  // Runs sql to the end; text receives the first column of the first row ("" without rows).
  int QueryText(const char* sql, std::string& text) {
    text.clear();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    bool first = true;
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
      if (first) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        text = value ? value : "";
        first = false;
      }
      rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK) Error();
    sqlite3_finalize(statement);
    return rc;
  }

  // A value another program stored may be text, a real or beyond 32 bits.
  static bool HoldsInt(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return false;
    const sqlite3_int64 value = sqlite3_column_int64(statement, column);
    return value >= INT32_MIN && value <= INT32_MAX;
  }

  static void BindKey(sqlite3_stmt* statement, std::string_view key) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL, not as "".
    sqlite3_bind_text64(statement, 1, key.data() ? key.data() : "", key.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
  }

  // Ends the statement's transaction at once, so the next read sees the file as it is now.
  void Finish(sqlite3_stmt* statement, bool failed) {
    if (failed) Error();
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }

  sqlite3* db_;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  std::string lastError_;
};

SettingsStore::SettingsStore() {
  SwitchToMemory({}, false);
}

SettingsStore::SettingsStore(const std::filesystem::path& dataDirectory) {
  OpenFile(dataDirectory);
}

SettingsStore::~SettingsStore() = default;
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

void SettingsStore::OpenFile(const std::filesystem::path& dataDirectory) {
  file_ = dataDirectory / kSettingsFileName;
  std::error_code ec;
  std::filesystem::create_directories(dataDirectory, ec);
  if (ec) {
    SwitchToMemory(
        "cannot create the data directory " + QuotedPath(dataDirectory) + " (" + ec.message() + ")",
        false);
    return;
  }
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(file_, ec));
  // A FIFO, device or socket would block or feed SQLite endless bytes: it is not touched.
  if (existed) {
    if (const std::string kind = NotRegular(file_); !kind.empty()) {
      SwitchToMemory(
          QuotedPath(file_) + " is " + kind + ", not a settings file; it is left untouched", false);
      return;
    }
  }
  if (existed && IsReadOnly(file_)) {
    OpenReadOnly();
    return;
  }
  // Bytes that are no SQLite file at all are refused before SQLite opens them, so it never sets
  // up its index beside them.
  if (existed && !LooksLikeSqlite(file_)) {
    MoveAsideAndStartFresh("it is not an SQLite database");
    return;
  }
  int rc = SQLITE_OK;
  std::string error;
  connection_ = Connection::Open(
      file_.string(), SQLITE_OPEN_READWRITE | (existed ? 0 : SQLITE_OPEN_CREATE), rc, error);
  if (!connection_) {
    if (existed && MeansInvalidFile(rc)) {
      MoveAsideAndStartFresh("it cannot be opened: " + error);
    } else {
      SwitchToMemory("cannot open " + QuotedPath(file_) + " (" + error + ")", false);
    }
    return;
  }
  const Verdict verdict = connection_->Validate();
  if (verdict.kind == Verdict::Kind::kInvalid) {
    MoveAsideAndStartFresh(verdict.detail);
    return;
  }
  if (verdict.kind == Verdict::Kind::kUnusable) {
    SwitchToMemory("cannot read " + QuotedPath(file_) + " (" + verdict.detail + ")", false);
    return;
  }
  connection_->ReportBadValues(QuotedPath(file_));
  if (auto problem = connection_->Setup(false)) {
    SwitchToMemory("cannot write " + QuotedPath(file_) + " (" + *problem + ")", true);
    return;
  }
  persistent_ = true;
}

void SettingsStore::OpenReadOnly() {
  const std::string where = QuotedPath(file_);
  if (!LooksLikeSqlite(file_)) {
    SwitchToMemory(where + " is not an SQLite database and is read-only; it is left untouched",
                   false);
    return;
  }
  // A store left in write-ahead mode needs its index file, which a read-only folder may not
  // let SQLite create; then the file is read as it stands on disk.
  int rc = SQLITE_OK;
  std::string error;
  Verdict verdict{Verdict::Kind::kUnusable, {}};
  for (const char* query : {"mode=ro", "immutable=1"}) {
    connection_ =
        Connection::Open(FileUri(file_, query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, rc, error);
    verdict = connection_ ? connection_->Validate() : Verdict{Verdict::Kind::kUnusable, error};
    if (verdict.kind == Verdict::Kind::kValid) break;
  }
  if (verdict.kind != Verdict::Kind::kValid) {
    SwitchToMemory(
        "cannot read the read-only " + where + " (" + verdict.detail + "); it is left untouched",
        false);
    return;
  }
  connection_->ReportBadValues(where);
  SwitchToMemory(where + " is read-only; the saved progress is read from it", true);
}

void SettingsStore::MoveAsideAndStartFresh(const std::string& problem) {
  connection_.reset();
  const std::filesystem::path aside = AsideName(file_);
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    SwitchToMemory(QuotedPath(file_) + " is not a valid settings store (" + problem +
                       ") and cannot be moved aside (" + ec.message() + "); it is left untouched",
                   false);
    return;
  }
  std::string sideProblems;
  for (std::string_view suffix : kSideFileSuffixes) {
    const std::filesystem::path side = WithSuffix(file_, suffix);
    if (!std::filesystem::exists(std::filesystem::symlink_status(side, ec))) continue;
    std::filesystem::rename(side, WithSuffix(aside, suffix), ec);
    if (ec) sideProblems += "; cannot move " + QuotedPath(side) + " (" + ec.message() + ")";
  }
  Log::Error("settings: " + QuotedPath(file_) + " is not a valid settings store (" + problem +
             "); moved it to " + QuotedPath(aside) + " and started from the defaults" +
             sideProblems);

  int rc = SQLITE_OK;
  std::string error;
  connection_ =
      Connection::Open(file_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc, error);
  std::optional<std::string> setupProblem;
  if (connection_) setupProblem = connection_->Setup(false);
  if (!connection_ || setupProblem) {
    SwitchToMemory(
        "cannot create " + QuotedPath(file_) + " (" + (connection_ ? *setupProblem : error) + ")",
        false);
    return;
  }
  persistent_ = true;
}

void SettingsStore::SwitchToMemory(const std::string& reason, bool salvageRows) {
  std::vector<std::pair<std::string, int>> rows;
  if (salvageRows && connection_) connection_->ReadAll(rows);
  connection_.reset();
  persistent_ = false;

  int rc = SQLITE_OK;
  std::string error;
  connection_ = Connection::Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc, error);
  if (connection_ && connection_->Setup(true)) connection_.reset();
  if (connection_)
    for (const auto& [key, value] : rows) connection_->Set(key, value);

  if (!reason.empty())
    Log::Error("settings: " + reason + "; settings are kept in memory for this run" +
               (salvageRows ? " (starting from the values read so far)" : "") +
               " and will not be saved");
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) {
  if (!connection_) return defaultValue;
  int value = defaultValue;
  switch (connection_->Get(key, value)) {
    case Connection::Read::kFound:
      return value;
    case Connection::Read::kMissing:
      return defaultValue;
    case Connection::Read::kFailed:
      break;
  }
  if (!persistent_) return defaultValue;
  SwitchToMemory("cannot read " + Quoted(key) + " from " + QuotedPath(file_) + " (" +
                     connection_->LastError() + ")",
                 true);
  return GetInt(key, defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) {
#ifdef __EMSCRIPTEN__
  // The file lives in the browser's memory until it is written back to IndexedDB.
  struct FlushAfterWrite {
    ~FlushAfterWrite() { FlushBrowserStorage(); }
  } flushAfterWrite;
#endif
  if (!connection_ || connection_->Set(key, value) || !persistent_) return;
  SwitchToMemory("cannot save " + Quoted(key) + " to " + QuotedPath(file_) + " (" +
                     connection_->LastError() + ")",
                 true);
  if (connection_) connection_->Set(key, value);
}

std::vector<std::pair<std::string, int>> SettingsStore::All() {
  std::vector<std::pair<std::string, int>> rows;
  if (!connection_ || connection_->ReadAll(rows) || !persistent_) return rows;
  SwitchToMemory(
      "cannot list the settings in " + QuotedPath(file_) + " (" + connection_->LastError() + ")",
      true);
  rows.clear();
  if (connection_) connection_->ReadAll(rows);
  return rows;
}

bool SettingsStore::IsPersistent() const {
  return persistent_;
}

namespace {

// The store used while none is configured: values in memory, announced once per app start.
struct Fallback {
  SettingsStore store;
  bool announced = false;
};

Fallback& FallbackState() {
  static Fallback fallback;
  static const bool registered = [] {
    Statics::Register("SettingsStore", [] {
      FallbackState().store = SettingsStore();
      FallbackState().announced = false;
    });
    return true;
  }();
  (void)registered;
  return fallback;
}

}  // namespace

SettingsStore& SettingsStore::Current() {
  if (g_current) return *g_current;
  Fallback& fallback = FallbackState();
  if (!fallback.announced) {
    Log::Write(
        "settings: no settings store is configured; settings are kept in memory and will not be "
        "saved");
    fallback.announced = true;
  }
  return fallback.store;
}

void SettingsStore::SetCurrent(SettingsStore* store) {
  g_current = store;
}

}  // namespace engine
