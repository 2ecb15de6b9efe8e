#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

inline constexpr std::string_view kSettingsFileName = "settings.db";

// The saved settings: integers by text key in one SQLite file, settings.db, in a data directory.
// Every SetInt is its own durable transaction and every read asks the file, so two stores on the
// same directory (or a second run of the game) always agree.
//
// Opening never fails. Only a regular file is opened: a FIFO, device or socket in its place is
// left alone and the store runs in memory. A read-only file (or folder) is read and the store
// runs in memory from its values. A value another program wrote that is not a 32-bit integer
// reads as missing, with one log line, and the rest of the file is kept. A file that is not a
// valid store is renamed aside to
// settings.db.corrupt-<timestamp> (with its -wal and -shm files) and the store starts afresh;
// when no file can be used at all, the store keeps its values in memory for this run. Each such
// event writes one line to the log. A write or read that fails later (the file locked by another
// program for too long, the disk gone) switches the store to memory too, starting from the
// values it could still read, so the game's view stays whole for the rest of the run.
//
// Used from the main thread only.
class SettingsStore {
 public:
  // A store kept in memory only; nothing is saved.
  SettingsStore();
  // Opens <dataDirectory>/settings.db, creating the directory and the file when missing.
  explicit SettingsStore(const std::filesystem::path& dataDirectory);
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
  class Connection;

  void OpenFile(const std::filesystem::path& dataDirectory);
  void OpenReadOnly();
  void MoveAsideAndStartFresh(const std::string& problem);
  void SwitchToMemory(const std::string& reason, bool salvageRows);

  std::filesystem::path file_;
  std::unique_ptr<Connection> connection_;
  bool persistent_ = false;
};

}  // namespace engine
