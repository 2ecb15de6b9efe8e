#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace store_detail {
class Connection;
}

inline constexpr std::string_view kSettingsFileName = "settings.db";

// The saved settings: integers by text key in one SQLite file, settings.db, in a data directory.
// Every SetInt outside a Batch is its own durable transaction and every read asks the file, so
// two stores on the same directory (or a second run of the game) always agree.
//
// Opening never fails, and whatever can be read is read:
// - a folder, dangling link, FIFO, device or socket at the file's place is moved aside (never
//   deleted) to settings.db.moved-<time> and a fresh store is made beside it;
// - bytes that are no settings store are moved aside to settings.db.corrupt-<time> (with the
//   -wal and -shm files) and the store starts afresh;
// - a value another program wrote that is not a 32-bit integer reads as missing, with one log
//   line, and the rest of the file is kept;
// - a read-only file is read and the store runs in memory from its values;
// - a file that cannot be written for a passing reason (a full disk, a lock held too long, a
//   failing disk), at open or later, is read as it stands on disk (without its index file when
//   that cannot be made), the store runs in memory from those values and says once that
//   progress cannot be saved; each later write tries the file again and, when it can be
//   written, saves what changed, unless another run has changed the file meanwhile: the
//   in-memory state is never written over a newer file.
// Each such event writes one line to the log.
//
// Used from the main thread only.
class SettingsStore {
 public:
  // A store kept in memory only; nothing is saved.
  SettingsStore();
  // Opens <dataDirectory>/settings.db, creating the directory and the file when missing.
  explicit SettingsStore(const std::filesystem::path& dataDirectory);
  // A store with progress it could not save tries once more to write it.
  ~SettingsStore();
  SettingsStore(SettingsStore&&) noexcept;
  SettingsStore& operator=(SettingsStore&&) noexcept;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The stored value of key, or defaultValue when the key has never been written.
  int GetInt(std::string_view key, int defaultValue);
  void SetInt(std::string_view key, int value);
  // Every saved key and value, sorted by key (byte order).
  std::vector<std::pair<std::string, int>> All();

  // The writes of one change of progress (a purchase: the price, the skin and its selection; a
  // won level: the next level and the skin handed out): while a Batch lives, SetInt calls are
  // one transaction, committed when the outermost Batch ends, so the file holds either the
  // state before the change or the state after it, whenever the process stops. Reads inside a
  // batch see its writes. Batches nest; inner ones join the outer one.
  class Batch {
   public:
    explicit Batch(SettingsStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SettingsStore& store_;
  };

  // True while writes reach the file; false once the store runs in memory.
  bool IsPersistent() const;
  // The settings file; empty for a store that was created in memory.
  const std::filesystem::path& FilePath() const { return file_; }

  // The store the game uses. Without a configured store this is a process-wide store kept in
  // memory (the first use logs that nothing will be saved); Statics::ResetAll empties it.
  static SettingsStore& Current();
  // Makes store the current one (nullptr returns to the in-memory fallback). The caller keeps
  // ownership and must reset this before the store is destroyed.
  static void SetCurrent(SettingsStore* store);

  // Makes `store` the current one for its own lifetime, on every way out of the scope.
  class CurrentScope {
   public:
    explicit CurrentScope(SettingsStore& store) { SetCurrent(&store); }
    ~CurrentScope() { SetCurrent(nullptr); }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;
  };

 private:
  using Rows = std::vector<std::pair<std::string, int>>;

  void OpenFile(const std::filesystem::path& dataDirectory);
  bool CreateFresh();
  void OpenReadOnly();
  void MoveAsideAndStartFresh(const std::string& problem);
  void MoveOddEntryAside(const std::string& kind);
  // Reads the file as it stands on disk, through the read paths that need no writing.
  bool ReadFileAsItStands(Rows& rows);
  // From now on values live in memory, starting from `rows`. With `retry`, `rows` are taken as
  // the file's content, and later writes try to bring the file up to date.
  void KeepInMemory(const std::string& reason, const Rows& rows, bool retry);
  // Reading or writing the file failed: keep playing in memory from the file's
  // values and the change in hand, and try again later.
  void FileFailed(const std::string& what);
  void BeginBatch();
  void EndBatch();
  void WriteMemory(std::string_view key, int value);
  // Tries to write what was kept in memory to the file; true once the store is back on it.
  bool TryToSave();

  std::filesystem::path file_;
  std::unique_ptr<store_detail::Connection> connection_;
  bool persistent_ = false;
  int batchDepth_ = 0;
  bool batchOpen_ = false;  // a file transaction is open for the batch
  Rows batchWrites_;        // the writes of the open batch, kept to redo them in memory
  // While writes cannot reach the file: the file's rows when that began, the keys changed since,
  // and whether the file may be tried again.
  bool retry_ = false;
  Rows fileRows_;
  std::set<std::string> unsaved_;
  bool toldUnsaved_ = false;
};

}  // namespace engine
