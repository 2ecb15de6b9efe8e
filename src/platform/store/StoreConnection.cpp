/*
 * Wraps one SQLite handle so that a settings file can be judged first and put to use only
 * afterwards. Open yields the handle, Validate sorts the content into valid, invalid or unusable,
 * and Setup creates the table and prepares the statements that Get and Set run, so those two need
 * a Setup that succeeded. ReadAll prepares its own statement on first use and works without Setup.
 * Failures pass through Error, which copies SQLite's message and code before later calls on the
 * handle replace them.
 */
#include "platform/store/StoreConnection.h"

#include <sqlite3.h>

#include <cstdint>

#include "platform/core/Log.h"
#include "platform/store/StoreFiles.h"

namespace engine::store_detail {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL) STRICT, WITHOUT ROWID";
// The column layout above as pragma_table_info reports it: name, type, notnull, pk.
constexpr const char* kTableLayoutQuery =
    "SELECT group_concat(name || ' ' || type || ' ' || \"notnull\" || ' ' || pk, ',') "
    "FROM (SELECT * FROM pragma_table_info('settings') ORDER BY cid)";
// The two digits are notnull and pk: "key TEXT 1 1" is a required primary key, "value INTEGER 1 0"
// a required plain column.
constexpr std::string_view kExpectedTableLayout = "key TEXT 1 1,value INTEGER 1 0";
// Rows another program may have written that no key of the game can hold: each is logged once
// when the file opens and reads as missing, so its key falls back to its default.
constexpr const char* kBadValuesQuery =
    "SELECT key, quote(value) FROM settings WHERE typeof(key) <> 'text' "
    "OR typeof(value) <> 'integer' OR value NOT BETWEEN -2147483648 AND 2147483647";

// How long a write waits for another process (a second copy of the game) holding the file.
constexpr int kBusyTimeoutMs = 2000;

// A value another program stored may be text, a real or beyond 32 bits.
bool HoldsInt(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return false;
  // Fetched as 64 bits first because sqlite3_column_int keeps just the low 32 bits: a stored
  // 4294967297 would come back as 1.
  const sqlite3_int64 value = sqlite3_column_int64(statement, column);
  return value >= INT32_MIN && value <= INT32_MAX;
}

// SQLITE_STATIC means SQLite does not copy the key, so its characters must stay alive until Finish
// clears the binding.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
  // An empty view may carry a null pointer, which SQLite would bind as NULL, not as "".
  sqlite3_bind_text64(statement, 1, key.data() ? key.data() : "", key.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

}  // namespace

bool MeansInvalidFile(int rc) {
  // Extended codes carry detail above the low byte. SQLITE_CORRUPT_INDEX is 779, or 11 + 3 * 256,
  // and the mask brings it back to SQLITE_CORRUPT, 11.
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

Connection::~Connection() {
  // Finalizing a null statement does nothing, so a connection that never got through Setup closes
  // the same way.
  for (sqlite3_stmt* statement : {get_, set_, all_}) sqlite3_finalize(statement);
  sqlite3_close_v2(db_);
}

std::unique_ptr<Connection> Connection::Open(const std::string& path, int flags, int& rc,
                                             std::string& error) {
  sqlite3* db = nullptr;
  rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // The message belongs to the handle, so it is copied before the close. The handle is null when
    // SQLite had no memory to make one.
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return nullptr;
  }
  auto connection = std::unique_ptr<Connection>(new Connection(db));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Setup turns this off again as its last step.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return connection;
}

// Goes from the bytes to the meaning: integrity first, then whether there is any schema, then the
// column layout.
Verdict Connection::Validate() {
  std::string text;
  if (int rc = QueryText("PRAGMA integrity_check", text); rc != SQLITE_OK) return Failure(rc);
  if (text != "ok") return {Verdict::Kind::kInvalid, "damaged: " + text};
  if (int rc = QueryText("SELECT count(*) FROM sqlite_schema", text); rc != SQLITE_OK)
    return Failure(rc);
  // This has to come before the layout query, which gives "" for a database without tables and
  // would make a fresh file look invalid.
  if (text == "0") return {};
  if (int rc = QueryText(kTableLayoutQuery, text); rc != SQLITE_OK) return Failure(rc);
  if (text != kExpectedTableLayout)
    return {Verdict::Kind::kInvalid, "it has no settings table of the expected layout"};
  return {};
}

// Only logs; the rows stay in the file. If the query cannot be prepared nothing is logged, and
// reads are unaffected because Get and ReadAll do their own checks.
void Connection::ReportBadValues(const std::string& file) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, kBadValuesQuery, -1, &statement, nullptr) != SQLITE_OK) return;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    Log::Write("settings: " + store_files::Quoted(key ? key : "") + " in " + file + " holds " +
               store_files::Quoted(value ? value : "") +
               ", which is not a 32-bit integer; that setting starts from its default");
  }
  sqlite3_finalize(statement);
}

// Each early return leaves checkpointing on close switched off, as Open set it.
std::optional<std::string> Connection::Setup(bool inMemory) {
  if (sqlite3_db_readonly(db_, "main") == 1) return std::string("the file is read-only");
  std::string text;
  if (!inMemory) {
    if (QueryText("PRAGMA journal_mode=WAL", text) != SQLITE_OK) return Error();
    // SQLite can decline the change without an error and answers with the mode in force, so the
    // answer is compared as well as the result code.
    if (sqlite3_stricmp(text.c_str(), "wal") != 0)
      return "cannot use write-ahead logging (journal mode " + text + ")";
    // With write-ahead logging, FULL syncs the log at every commit; NORMAL could lose the latest
    // commits in a power cut.
    if (QueryText("PRAGMA synchronous=FULL", text) != SQLITE_OK) return Error();
  }
  if (QueryText(kCreateTable, text) != SQLITE_OK) return Error();
  // Compiled after the table is created, because preparing a statement on a missing table fails.
  if (!Prepare("SELECT value FROM settings WHERE key = ?1", get_) ||
      !Prepare("INSERT INTO settings (key, value) VALUES (?1, ?2) "
               "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
               set_))
    return Error();
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return std::nullopt;
}

bool Connection::UseExclusiveLocking() {
  std::string text;
  return QueryText("PRAGMA locking_mode=EXCLUSIVE", text) == SQLITE_OK;
}

void Connection::SetBusyTimeout(int milliseconds) {
  sqlite3_busy_timeout(db_, milliseconds);
}

// Writes to value only for kFound. A row that holds no 32-bit integer counts as kMissing, and
// kFailed is kept for errors from SQLite.
Connection::Read Connection::Get(std::string_view key, int& value) {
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

// Outside Begin and Commit the step is a whole transaction, so SQLITE_DONE also means that the
// value has been committed.
bool Connection::Set(std::string_view key, int value) {
  BindKey(set_, key);
  sqlite3_bind_int(set_, 2, value);
  const bool ok = sqlite3_step(set_) == SQLITE_DONE;
  Finish(set_, !ok);
  return ok;
}

bool Connection::ReadAll(Rows& rows) {
  if (!all_ && !Prepare("SELECT key, value FROM settings ORDER BY key", all_)) return false;
  int rc;
  while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
    if (sqlite3_column_type(all_, 0) != SQLITE_TEXT || !HoldsInt(all_, 1)) continue;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
    // Taking the byte count rather than stopping at a terminator keeps a key with an embedded zero
    // byte whole.
    const int bytes = sqlite3_column_bytes(all_, 0);
    rows.emplace_back(std::string(text ? text : "", static_cast<size_t>(bytes)),
                      sqlite3_column_int(all_, 1));
  }
  Finish(all_, rc != SQLITE_DONE);
  return rc == SQLITE_DONE;
}

bool Connection::Begin() {
  std::string text;
  return QueryText("BEGIN IMMEDIATE", text) == SQLITE_OK;
}

bool Connection::Commit() {
  std::string text;
  return QueryText("COMMIT", text) == SQLITE_OK;
}

void Connection::Rollback() {
  // Autocommit is on when no transaction is open, and ROLLBACK would then be an error.
  if (sqlite3_get_autocommit(db_)) return;  // a failed commit may have rolled back already
  const std::string error = lastError_;
  const int code = lastCode_;
  std::string text;
  QueryText("ROLLBACK", text);
  lastError_ = error;  // the failure that made the rollback is the one to report
  lastCode_ = code;
}

std::string Connection::Error() {
  lastError_ = sqlite3_errmsg(db_);
  lastCode_ = sqlite3_extended_errcode(db_);
  return lastError_;
}

Verdict Connection::Failure(int rc) {
  // The kind comes from the rc passed in, the text from the handle, so call this straight after
  // the failing query.
  return {MeansInvalidFile(rc) ? Verdict::Kind::kInvalid : Verdict::Kind::kUnusable, Error()};
}

bool Connection::Prepare(const char* sql, sqlite3_stmt*& statement) {
  return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) ==
         SQLITE_OK;
}

// Runs sql to the end; text receives the first column of the first row ("" without rows).
int Connection::QueryText(const char* sql, std::string& text) {
  text.clear();
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
  bool first = true;
  // Each row sets rc back to SQLITE_OK to keep the loop going; SQLITE_DONE or an error ends it.
  // Later rows are stepped through but not kept.
  while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (first) {
      const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      text = value ? value : "";
      first = false;
    }
    rc = SQLITE_OK;
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  // Recorded before the finalize, while the handle still describes this failure.
  if (rc != SQLITE_OK) Error();
  sqlite3_finalize(statement);
  return rc;
}

// Ends the statement's transaction at once (outside a batch), so the next read sees the file as
// it is now.
void Connection::Finish(sqlite3_stmt* statement, bool failed) {
  // Must come before the reset, for the same reason as in QueryText.
  if (failed) Error();
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

}  // namespace engine::store_detail
