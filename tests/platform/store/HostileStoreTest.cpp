// Settings files that another program, a damaged disk or a careless user left behind: each case
// opens the store in a child process (so a hang is caught by an alarm and a read-only file stays
// read-only even for root) and checks that every readable value is kept.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "SmallDisk.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "support/ParamNames.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::SettingsStore;

// A failed ASSERT leaves just this helper, so a calling prepare function runs on with the failure
// recorded.
void Sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

// A store the game wrote: progress worth keeping.
void WriteProgress(const fs::path& dir) {
  // The store is destroyed on return, so a case damages or locks a file that this store no longer
  // has open.
  SettingsStore store(dir);
  store.SetInt("HighestUnlockedLevel", 12);
  store.SetInt("totalCoins", 4321);
  store.SetInt("musicOnOrOff", 0);
}

// A file that cannot be opened gives an empty string, because a failed stream yields an end
// iterator at once.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What the child saw: the listing, the values the game reads at start-up and the log.
struct Seen {
  // Stays false when the child was killed by a signal, such as the alarm, or left with a non-zero
  // code.
  bool finished = false;
  bool persistent = false;
  std::string listing;
  std::string reads;
  std::vector<std::string> log;
};

// Forks, opens the store in the child and passes what it saw back through a text report. The
// report lies beside the data folder, not in it, so it needs no space on a full disk and no write
// access to a read-only folder, and the later scan of the folder does not meet it.
Seen OpenInChild(const fs::path& dir, bool dropRoot) {
  const fs::path report = dir.parent_path() / (dir.filename().string() + ".report");
  const pid_t child = fork();
  if (child == 0) {
    alarm(20);  // a store that blocks fails the case instead of hanging the suite
    std::ofstream reportFile(report);  // opened before the child gives up root
    // The group must go first: once the user is no longer root, setgid would be refused. The user
    // is still root after this line, so the next check still holds. Code 3 makes the case fail as
    // not finished.
    if (dropRoot && getuid() == 0 && setgid(65534) != 0) _exit(3);
    if (dropRoot && getuid() == 0 && setuid(65534) != 0) _exit(3);
    Log::SetEcho(false);
    // The fork copied the parent's log too, with anything prepare caused, and the case counts just
    // the lines of this one open.
    Log::Clear();
    std::ostringstream out;
    {
      // The inner block closes the store before the log is copied, so a line logged while closing
      // is counted as well.
      SettingsStore store(dir);
      out << store.IsPersistent() << "\n";
      for (const auto& [key, value] : store.All()) out << key << "=" << value << ",";
      out << "\n";
      // The default of -1 marks a key that is absent or has no readable value; none of the cases
      // stores -1.
      for (const char* key : {"HighestUnlockedLevel", "totalCoins", "musicOnOrOff"})
        out << key << "=" << store.GetInt(key, -1) << ",";
      out << "\n";
    }
    for (const std::string& line : Log::Lines()) out << line << "\n";
    reportFile << out.str();
    // _exit runs no destructors, so the stream is closed by hand or its buffer would be lost.
    // Skipping destructors also matters for the copied test objects: the child's copy of SmallDisk
    // would otherwise unmount the disk under the parent.
    reportFile.close();
    _exit(0);
  }
  int status = 0;
  // Waits for the child to end, so the report below is complete when it is read.
  waitpid(child, &status, 0);
  Seen seen;
  seen.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // The lines are read in the order the child wrote them: persistence as 0 or 1, the listing, the
  // three reads, then the rest as log lines.
  std::ifstream in(report);
  std::string persistent;
  std::getline(in, persistent);
  seen.persistent = persistent == "1";
  std::getline(in, seen.listing);
  std::getline(in, seen.reads);
  for (std::string line; std::getline(in, line);) seen.log.push_back(line);
  return seen;
}

// One broken state and what must come of it: prepare builds the state in an existing data folder,
// and the other fields are compared with what the child reported and with what is left in the
// folder.
struct StoreCase {
  const char* name;
  std::function<void(const fs::path& dir)> prepare;
  // Root ignores permission bits, so the read-only cases need a child that runs as an ordinary
  // user.
  bool dropRoot;
  bool persistent;
  const char* listing;
  const char* reads;
  const char* logFragment;        // of the one line the case logs; null for none
  const char* movedAs = nullptr;  // the name the entry at settings.db is moved aside to
  bool fullDisk = false;          // the data folder is a small tmpfs, filled before the open
};

const auto kNoProgress = "HighestUnlockedLevel=-1,totalCoins=-1,musicOnOrOff=-1,";
const auto kProgress = "HighestUnlockedLevel=12,totalCoins=4321,musicOnOrOff=0,";
// The listing is ordered by key, with capitals before small letters, while the reads above follow
// the fixed order of the child's loop.
const auto kListing = "HighestUnlockedLevel=12,musicOnOrOff=0,totalCoins=4321,";

const StoreCase kCases[] = {
    {"fifo in place of the file",
     [](const fs::path& dir) { ASSERT_EQ(mkfifo((dir / "settings.db").c_str(), 0644), 0); }, false,
     true, "", kNoProgress, "is a FIFO", "settings.db.moved-"},
    {"folder in place of the file",
     [](const fs::path& dir) { fs::create_directories(dir / "settings.db" / "inside"); }, false,
     true, "", kNoProgress, "is a folder", "settings.db.moved-"},
    {"link to nothing in place of the file",
     [](const fs::path& dir) { fs::create_symlink(dir / "nowhere", dir / "settings.db"); }, false,
     true, "", kNoProgress, "is a link to nothing", "settings.db.moved-"},
    {"damaged header",
     [](const fs::path& dir) {
       WriteProgress(dir);
       std::fstream file(dir / "settings.db", std::ios::in | std::ios::out | std::ios::binary);
       // Opening for both input and output keeps the rest of the file. A valid file begins with
       // "SQLite format 3", so these 15 bytes change one character, and that is enough for the
       // file to be refused.
       file.write("SQLite format 9", 15);
     },
     false, true, "", kNoProgress, "not a valid settings store", "settings.db.corrupt-"},
    {"full disk before the open", [](const fs::path& dir) { WriteProgress(dir); }, false, false,
     kListing, kProgress, "cannot save progress", nullptr, true},
    {"read-only folder and file",
     [](const fs::path& dir) {
       WriteProgress(dir);
       chmod((dir / "settings.db").c_str(), 0444);
       // Without write permission on the folder no side file can be created there either, so
       // reading must work without one.
       chmod(dir.c_str(), 0555);
     },
     true, false, "HighestUnlockedLevel=12,musicOnOrOff=0,totalCoins=4321,",
     "HighestUnlockedLevel=12,totalCoins=4321,musicOnOrOff=0,", "is read-only"},
    {"read-only folder with the write-ahead log still there",
     [](const fs::path& dir) {
       WriteProgress(dir);
       sqlite3* db = nullptr;
       sqlite3_open((dir / "settings.db").c_str(), &db);
       // Closing the last connection would normally copy the log into the main file and delete it.
       // With this setting the 13 stays in the log while the main file still says 12, so reading
       // 13 proves that the log was used.
       sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
       sqlite3_exec(db, "UPDATE settings SET value = 13 WHERE key = 'HighestUnlockedLevel'",
                    nullptr, nullptr, nullptr);
       sqlite3_close(db);
       for (const auto& entry : fs::directory_iterator(dir)) chmod(entry.path().c_str(), 0444);
       chmod(dir.c_str(), 0555);
     },
     true, false, "HighestUnlockedLevel=13,musicOnOrOff=0,totalCoins=4321,",
     "HighestUnlockedLevel=13,totalCoins=4321,musicOnOrOff=0,", "is read-only"},
    {"a value beyond 32 bits among good ones",
     [](const fs::path& dir) {
       WriteProgress(dir);
       // SQLite integers have 64 bits, so the file holds 99999999999 without error, but an int
       // ends at 2147483647. The value must be left out and named in the log, not cut down to some
       // other number.
       Sql(dir / "settings.db", "UPDATE settings SET value = 99999999999 WHERE key = 'totalCoins'");
     },
     false, true, "HighestUnlockedLevel=12,musicOnOrOff=0,",
     "HighestUnlockedLevel=12,totalCoins=-1,musicOnOrOff=0,", "\"totalCoins\""},
    {"a text value in a table another tool made",
     [](const fs::path& dir) {
       // An INTEGER column of an ordinary table keeps text that does not look like a number, so
       // 'lots' is stored as text. The good row beside it must still be read.
       Sql(dir / "settings.db",
           "CREATE TABLE settings (key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL) "
           "WITHOUT ROWID; INSERT INTO settings VALUES ('totalCoins', 'lots'), "
           "('HighestUnlockedLevel', 12)");
     },
     false, true, "HighestUnlockedLevel=12,",
     "HighestUnlockedLevel=12,totalCoins=-1,musicOnOrOff=-1,", "lots"},
    {"the largest counters",
     [](const fs::path& dir) {
       // The upper edge of int, the counterpart of the case beyond 32 bits: both numbers fit and
       // must come back unchanged with nothing logged.
       SettingsStore store(dir);
       store.SetInt("HighestUnlockedLevel", 2147483647);
       store.SetInt("totalCoins", 2147483000);
     },
     false, true, "HighestUnlockedLevel=2147483647,totalCoins=2147483000,",
     "HighestUnlockedLevel=2147483647,totalCoins=2147483000,musicOnOrOff=-1,", nullptr},
};

class HostileStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(HostileStore, KeepsEveryReadableValueAndSaysWhatIsWrongOnce) {
  const StoreCase& c = GetParam();
  testing_support::TempDir scratch;
  const fs::path dir = scratch.path() / "data";
  fs::create_directories(dir);
  // The child may run as another user, who must be able to pass through this folder to reach the
  // data folder.
  chmod(scratch.path().c_str(), 0755);
  // Declared after scratch and so destroyed before it, which unmounts the disk before the folder
  // around it goes.
  std::optional<store_test::SmallDisk> disk;
  if (c.fullDisk) {
    // Mounted before prepare runs, since a later mount would hide the files prepare wrote.
    disk.emplace(dir);
    if (!disk->mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root)";
  }
  c.prepare(dir);
  if (disk) disk->Fill();
  // Taken after the disk is filled, so the filler files are compared too. Entries that are not
  // regular files are skipped; reading the FIFO here would block.
  std::vector<std::pair<fs::path, std::string>> before;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) before.emplace_back(entry.path(), Bytes(entry.path()));

  const Seen seen = OpenInChild(dir, c.dropRoot);
  ASSERT_TRUE(seen.finished) << "the store did not open and close in time";
  EXPECT_EQ(seen.persistent, c.persistent);
  EXPECT_EQ(seen.listing, c.listing);
  EXPECT_EQ(seen.reads, c.reads);
  if (c.logFragment) {
    ASSERT_EQ(seen.log.size(), 1u) << ::testing::PrintToString(seen.log);
    EXPECT_NE(seen.log[0].find(c.logFragment), std::string::npos) << seen.log[0];
    EXPECT_NE(seen.log[0].find((dir / "settings.db").string()), std::string::npos) << seen.log[0];
  } else {
    EXPECT_TRUE(seen.log.empty()) << ::testing::PrintToString(seen.log);
  }
  // An odd or damaged entry is moved aside, never deleted; nothing else is moved, and a store
  // that could not be written is byte for byte as it was.
  int moved = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".moved-") == std::string::npos && name.find(".corrupt-") == std::string::npos)
      continue;
    EXPECT_TRUE(c.movedAs && name.starts_with(c.movedAs)) << name;
    // Side files that move along with a damaged store must carry the expected name but do not
    // count as a second moved entry.
    if (!name.ends_with("-wal") && !name.ends_with("-shm")) ++moved;
  }
  EXPECT_EQ(moved, c.movedAs ? 1 : 0);
  if (!c.persistent) {
    for (const auto& [path, bytes] : before) EXPECT_EQ(Bytes(path), bytes) << path;
  }
  // Gives the owner write access again, without which an ordinary user could not delete the files
  // in the folder.
  chmod(dir.c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(SettingsStore, HostileStore, ::testing::ValuesIn(kCases),
                         test_support::CaseName());

}  // namespace
