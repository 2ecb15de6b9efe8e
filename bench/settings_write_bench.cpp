// One saved-settings write next to the bare SQLite write it is built on: one upserted row in a
// WAL database with synchronous=FULL, through a prepared statement, each its own transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/store/SettingsStore.h"

namespace {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "brindlow-bench-XXXXXX").string();
    // mkdtemp creates the directory and writes its unique name over the X characters in place, so
    // pattern is the real path only after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch directory");
    path_ = pattern;
  }
  ~ScratchDir() {
    // The error_code overload reports a failed removal here instead of throwing; an exception
    // leaving a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void BM_SettingsStoreSetInt(benchmark::State& state) {
  // Declared before the store, so the store is destroyed first and the directory is removed after
  // it.
  ScratchDir dir;
  engine::SettingsStore store(dir.path());
  // An error reported before the loop leaves it with no iterations, so no return is needed.
  if (!store.IsPersistent()) state.SkipWithError("the store fell back to memory");
  int value = 0;
  // The value differs each time, so no write repeats what is already stored.
  for (auto _ : state) store.SetInt("totalCoins", ++value);
}
BENCHMARK(BM_SettingsStoreSetInt)->MinTime(2.0);

void BM_BareSqliteUpsert(benchmark::State& state) {
  ScratchDir dir;
  const std::string file = (dir.path() / "bare.db").string();
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                   "CREATE TABLE settings (key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL) "
                   "STRICT, WITHOUT ROWID",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    // The message belongs to the connection, so it is read before the close. A failed open can
    // still leave a handle that needs closing.
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                     "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                     -1, &upsert, nullptr);
  int value = 0;
  for (auto _ : state) {
    // SQLITE_STATIC lets SQLite use the literal without copying it, as it lives for the whole
    // program.
    sqlite3_bind_text(upsert, 1, "totalCoins", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, ++value);
    if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    // A stepped statement must be reset before its parameters can be bound again.
    sqlite3_reset(upsert);
  }
  // sqlite3_close refuses to close a connection that still has unfinalized statements.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteUpsert)->MinTime(2.0);

}  // namespace
