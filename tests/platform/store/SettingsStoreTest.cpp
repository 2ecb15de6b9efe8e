/*
 * Checks the settings store against real files in a temporary folder: what it saves, what it reads
 * back, and what it does when the file or folder cannot be used. Most tests write through one
 * store, close it and open a second on the same folder, so the values must come from the disk and
 * not from memory. The damage cases build a broken file first, then open the store and compare the
 * file moved aside byte for byte. Raw SQLite calls stand in for other programs that change or lock
 * the file. The log and the current store are shared by the whole process, so the fixture clears
 * the log before each test and resets the current store after it.
 */
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "support/ParamNames.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::SettingsStore;
using engine::Statics;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The temporary stream is closed at the end of the statement, so the
// bytes are in the file when the function returns.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file through SQLite directly, bypassing the store.
void RawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before SQLite frees it, and the check comes last, so the connection is
  // closed even when the SQL fails.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override {
    // A test may have made a store on its own stack the current one; clearing the pointer keeps
    // later tests from reaching a destroyed object.
    SettingsStore::SetCurrent(nullptr);
    Log::SetEcho(true);
  }

  fs::path File() const { return dir_.path() / "settings.db"; }

  // The damaged files moved aside, without their side files.
  std::vector<fs::path> AsideFiles() const {
    // Comes in the order of the directory scan, which is unspecified, so a caller that expects
    // several files must sort.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm"))
        found.push_back(entry.path());
    }
    return found;
  }

  testing_support::TempDir dir_;
};

TEST_F(SettingsStoreTest, FirstLaunchCreatesTheDirectoryAndReturnsDefaults) {
  // Three missing levels, so creating just the last folder would not be enough.
  const fs::path nested = dir_.path() / "not" / "yet" / "there";
  SettingsStore store(nested);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.FilePath(), nested / "settings.db");
  EXPECT_TRUE(fs::exists(nested / "settings.db"));
  EXPECT_EQ(store.GetInt("totalCoins", 5000000), 5000000);
  EXPECT_EQ(store.GetInt("musicOnOrOff", 1), 1);
  // The reads above returned their defaults without storing them: the store still lists nothing.
  EXPECT_TRUE(store.All().empty());
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SettingsStoreTest, ValuesSurviveClosingAndReopening) {
  {
    // The block closes this store before the next one opens, so the values below can come from
    // nothing but the file.
    SettingsStore store(dir_.path());
    store.SetInt("totalCoins", 4999000);
    store.SetInt("HighestUnlockedLevel", 3);
    // A second write to a key replaces the first; the listing below has one entry for it, with 4.
    store.SetInt("HighestUnlockedLevel", 4);
    store.SetInt("min", INT_MIN);
    store.SetInt("max", INT_MAX);
    store.SetInt("isSkinsUnlocked12", 1);
  }
  SettingsStore store(dir_.path());
  EXPECT_EQ(store.GetInt("HighestUnlockedLevel", 1), 4);
  EXPECT_EQ(store.GetInt("totalCoins", 5000000), 4999000);
  EXPECT_EQ(store.GetInt("musicOnOrOff", 1), 1);
  const std::vector<std::pair<std::string, int>> expected = {{"HighestUnlockedLevel", 4},
                                                             {"isSkinsUnlocked12", 1},
                                                             {"max", INT_MAX},
                                                             {"min", INT_MIN},
                                                             {"totalCoins", 4999000}};
  EXPECT_EQ(store.All(), expected);
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SettingsStoreTest, TwoStoresOnOneFileAlwaysReadTheFile) {
  SettingsStore first(dir_.path());
  SettingsStore second(dir_.path());
  // This early read matters: a store that cached its first answer of 0 would miss the 2 written
  // through the other store.
  EXPECT_EQ(second.GetInt("currentSelectedSkin", 0), 0);
  first.SetInt("currentSelectedSkin", 2);
  EXPECT_EQ(second.GetInt("currentSelectedSkin", 0), 2);
  second.SetInt("currentSelectedSkin", 5);
  EXPECT_EQ(first.GetInt("currentSelectedSkin", 0), 5);
  EXPECT_EQ(first.All().size(), 1u);
}

TEST_F(SettingsStoreTest, KeysWithQuotesAndSqlAreStoredLiterally) {
  // Each key would break SQL built by joining strings, or a key cut at a zero byte. The length 8
  // (3 + 1 + 4 characters) keeps the zero byte inside its key; without it the string would end at
  // "nul".
  const std::vector<std::string> keys = {"it's",
                                         "\"double\"",
                                         "'; DROP TABLE settings; --",
                                         "a%",
                                         "a_",
                                         "%",
                                         "key = 1 OR 1=1",
                                         "",
                                         "with space",
                                         "line\nbreak",
                                         std::string("nul\0byte", 8),
                                         "\xc3\xa9t\xc3\xa9",
                                         "?1",
                                         "\\"};
  {
    SettingsStore store(dir_.path());
    // Values start at 10, so none equals the default -1 and no two keys share one.
    for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 10);
    // A default string_view has a null data pointer but must name the same key as "". That key has
    // index 7, so both reads give 17. The defaults differ so that two failed lookups, -1 and -2,
    // would not pass as equal.
    EXPECT_EQ(store.GetInt(std::string_view{}, -1), store.GetInt("", -2));
  }
  SettingsStore store(dir_.path());
  std::map<std::string, int> expected;
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 10);
    expected[keys[i]] = static_cast<int>(i) + 10;
  }
  EXPECT_EQ(store.GetInt("a", -1), -1);  // "a%" and "a_" are no patterns
  // std::map orders its keys byte by byte, the order the store's listing must have too.
  const std::vector<std::pair<std::string, int>> sorted(expected.begin(), expected.end());
  EXPECT_EQ(store.All(), sorted);
}

// The child reports a number through the pipe after both of its writes have returned, so a number
// the parent receives stands for two saved values. The parent kills the child in mid-burst and
// looks for them in the file.
TEST_F(SettingsStoreTest, EveryAcknowledgedWriteSurvivesAKill) {
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(acks[0]);
    SettingsStore store(dir_.path());
    // Far more rounds than the 300 awaited, so the kill should land while the child is still
    // writing; the check of the exit status proves that it did.
    for (int i = 0; i < 100000; ++i) {
      store.SetInt("burst" + std::to_string(i), i);
      store.SetInt("latest", i);
      if (write(acks[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
    }
    _exit(0);
  }
  // The parent must give up its write end: otherwise the pipe would never report its end after the
  // child dies, and the last read loop would block.
  close(acks[1]);
  std::vector<int> acknowledged;
  const auto readAck = [&] {
    int i = 0;
    if (read(acks[0], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) return false;
    acknowledged.push_back(i);
    return true;
  };
  pollfd ready{acks[0], POLLIN, 0};
  // Waits at most 20 seconds for each number, so a stuck child ends the loop and the count check
  // below fails instead of the test hanging.
  while (acknowledged.size() < 300 && poll(&ready, 1, 20000) > 0 && readAck()) {
  }
  kill(child, SIGKILL);
  // Numbers sent before the kill may still be in the pipe. They were acknowledged, so they are
  // collected and checked too.
  while (readAck()) {
  }
  close(acks[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the burst ended too early";
  ASSERT_GE(acknowledged.size(), 300u);

  SettingsStore store(dir_.path());
  for (int i : acknowledged) ASSERT_EQ(store.GetInt("burst" + std::to_string(i), -1), i);
  // The child may have saved a newer value without living to report it: with 310 as the last
  // number received, "latest" may already be 311.
  EXPECT_GE(store.GetInt("latest", -1), acknowledged.back());
  EXPECT_TRUE(Log::Lines().empty());
}

// Ways a settings file can be broken; each writes the damaged file (and maybe side files).
struct DamageCase {
  const char* name;
  std::function<void(const fs::path& file)> damage;
  // Endings of the side files that must move along with the main file and keep their bytes.
  std::vector<std::string> sideSuffixes = {};
};

void WriteValidStore(const fs::path& file) {
  SettingsStore store(file.parent_path());
  // With 400 rows the file spans several pages, which the cases that cut or overwrite pages depend
  // on.
  for (int i = 0; i < 400; ++i) store.SetInt("isLevelUnlocked" + std::to_string(i), 1);
}

const DamageCase kDamageCases[] = {
    {"garbage",
     [](const fs::path& f) { WriteBytes(f, std::string(3000, '\x5a') + "not sqlite"); },
     {}},
    {"garbage with side files",
     [](const fs::path& f) {
       WriteBytes(f, "PK\x03\x04 a zip file, not settings");
       // += adds the ending to the file name, where / would start a new path element. It works on
       // a temporary copy, so f keeps its value.
       WriteBytes(fs::path(f) += "-wal", "stale log bytes");
       WriteBytes(fs::path(f) += "-shm", "stale index bytes");
     },
     {"-wal", "-shm"}},
    {"truncated",
     [](const fs::path& f) {
       WriteValidStore(f);
       // The start of the file is intact but describes more pages than are left.
       fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"page overwritten",
     [](const fs::path& f) {
       WriteValidStore(f);
       std::string bytes = ReadBytes(f);
       // Makes sure that the third page exists in full before it is replaced.
       ASSERT_GT(bytes.size(), 3 * 4096u);
       // Overwrites bytes 8192 to 12287, the third page of 4096 bytes. The header on the first
       // page stays valid, so the damage lies deeper than a look at the start of the file would
       // reach.
       bytes.replace(2 * 4096, 4096, std::string(4096, '\xa5'));
       WriteBytes(f, bytes);
     }},
    {"damaged with its write-ahead log",
     [](const fs::path& f) {
       WriteValidStore(f);
       // Leave committed changes in the log, then damage a page of the main file.
       sqlite3* db = nullptr;
       sqlite3_open(f.c_str(), &db);
       sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
       sqlite3_exec(db, "UPDATE settings SET value = 2 WHERE key = 'isLevelUnlocked0'", nullptr,
                    nullptr, nullptr);
       sqlite3_close(db);
       // Without the log on disk this case would not test what it is meant to, so its presence is
       // checked first.
       ASSERT_TRUE(fs::exists(fs::path(f) += "-wal"));
       std::string bytes = ReadBytes(f);
       bytes.replace(bytes.size() - 4096, 4096, std::string(4096, '\x3c'));
       WriteBytes(f, bytes);
     },
     {"-wal"}},
    {"header damaged",
     [](const fs::path& f) {
       WriteValidStore(f);
       std::string bytes = ReadBytes(f);
       // The first 16 bytes, the format text, stay valid. The eight after them include the page
       // size and the format versions, which become impossible values.
       bytes.replace(16, 8, "\xff\xff\xff\xff\xff\xff\xff\xff");
       WriteBytes(f, bytes);
     }},
    {"another program's database",
     [](const fs::path& f) { RawExec(f, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"settings table of another layout",
     [](const fs::path& f) { RawExec(f, "CREATE TABLE settings (key TEXT, value TEXT)"); }},
};

// Joins the existing fixture with a parameter. TestWithParam would bring in the Test base class a
// second time, so the bare interface is used.
class DamagedSettingsFile : public SettingsStoreTest,
                            public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSettingsFile, IsMovedAsideWithItsBytesAndTheGameGetsDefaults) {
  const DamageCase& damage = GetParam();
  damage.damage(File());
  // Read after the damage and before the store opens the file: the copy moved aside is compared
  // with exactly these bytes.
  const std::string damagedBytes = ReadBytes(File());
  std::map<std::string, std::string> sideBytes;
  for (const auto& suffix : damage.sideSuffixes)
    sideBytes[suffix] = ReadBytes(fs::path(File()) += suffix);
  // Some cases build their file with a store of their own; clearing here leaves just what the open
  // below logs.
  Log::Clear();

  {
    SettingsStore store(dir_.path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("totalCoins", 5000000), 5000000);
    // The cases that start from a valid store saved 1 under this key, so 0 shows that nothing of
    // the damaged file is taken over.
    EXPECT_EQ(store.GetInt("isLevelUnlocked1", 0), 0);
    EXPECT_TRUE(store.All().empty());
    store.SetInt("totalCoins", 42);
  }

  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), damagedBytes);
  for (const auto& [suffix, bytes] : sideBytes)
    EXPECT_EQ(ReadBytes(fs::path(aside[0]) += suffix), bytes) << suffix;

  ASSERT_EQ(Log::Lines().size(), 1u);
  const std::string& line = Log::Lines()[0];
  EXPECT_NE(line.find(File().string()), std::string::npos) << line;
  EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;

  SettingsStore reopened(dir_.path());
  EXPECT_EQ(reopened.GetInt("totalCoins", 5000000), 42);
  // The replacement file is sound, so opening it again adds no second message.
  EXPECT_EQ(Log::Lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(SettingsStore, DamagedSettingsFile, ::testing::ValuesIn(kDamageCases),
                         test_support::CaseName());

TEST_F(SettingsStoreTest, ASecondDamagedFileNeverReplacesTheFirst) {
  WriteBytes(File(), "first damaged file");
  { SettingsStore store(dir_.path()); }
  // Overwrites the fresh store that the first open left at the same path. Both files are moved
  // aside in quick succession, so their names must differ even then.
  WriteBytes(File(), "second damaged file");
  { SettingsStore store(dir_.path()); }
  std::vector<std::string> contents;
  for (const auto& path : AsideFiles()) contents.push_back(ReadBytes(path));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first damaged file", "second damaged file"}));
}

TEST_F(SettingsStoreTest, AnEmptyFileIsAFreshStore) {
  // SQLite takes a file of zero bytes for a new database, so it must not be treated as damage and
  // moved aside.
  WriteBytes(File(), "");
  SettingsStore store(dir_.path());
  EXPECT_TRUE(store.IsPersistent());
  store.SetInt("vibrateOnOrOff", 0);
  EXPECT_EQ(store.GetInt("vibrateOnOrOff", 1), 0);
  EXPECT_TRUE(AsideFiles().empty());
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SettingsStoreTest, WithoutAUsableDirectoryValuesAreKeptInMemory) {
  // A regular file stands where a parent folder is needed, so the folder cannot be created, not
  // even by root.
  const fs::path blocker = dir_.path() / "a-file";
  WriteBytes(blocker, "in the way");
  SettingsStore store(blocker / "data");
  EXPECT_FALSE(store.IsPersistent());
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].find(blocker.string()), std::string::npos) << Log::Lines()[0];
  EXPECT_EQ(store.GetInt("musicOnOrOff", 1), 1);
  store.SetInt("musicOnOrOff", 0);
  EXPECT_EQ(store.GetInt("musicOnOrOff", 1), 0);
  EXPECT_EQ(store.All(), (std::vector<std::pair<std::string, int>>{{"musicOnOrOff", 0}}));
  EXPECT_EQ(ReadBytes(blocker), "in the way");
}

TEST_F(SettingsStoreTest, AWriteTheFileRefusesIsKeptInMemoryAndSavedOnceItTakesWritesAgain) {
  SettingsStore store(dir_.path());
  store.SetInt("totalCoins", 100);
  // Another program holds the write lock for longer than the store waits.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &holder), SQLITE_OK);
  // Blocks other writers until the rollback below, so the purchase cannot reach the file.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  {
    // The batch ends with the block, so the three changes are saved or kept back together.
    const SettingsStore::Batch purchase(store);
    store.SetInt("totalCoins", 40);
    store.SetInt("isSkinsUnlocked3", 1);
    store.SetInt("currentSelectedSkin", 3);
  }
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("currentSelectedSkin", 0), 3);
  EXPECT_EQ(store.GetInt("totalCoins", 0), 40);
  EXPECT_EQ(store.GetInt("isSkinsUnlocked3", 0), 1);
  // Three values were refused, yet the player is told once.
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].find("cannot save progress"), std::string::npos) << Log::Lines()[0];
  EXPECT_NE(Log::Lines()[0].find(File().string()), std::string::npos) << Log::Lines()[0];

  // Releases the lock without having changed anything.
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  // Meanwhile the file holds the state before the purchase.
  EXPECT_EQ(SettingsStore(dir_.path()).All(),
            (std::vector<std::pair<std::string, int>>{{"totalCoins", 100}}));
  // This one write also brings the waiting purchase to the file. The check below reads through a
  // new store, which knows nothing of the first one's memory.
  store.SetInt("musicOnOrOff", 0);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(SettingsStore(dir_.path()).All(),
            (std::vector<std::pair<std::string, int>>{{"currentSelectedSkin", 3},
                                                      {"isSkinsUnlocked3", 1},
                                                      {"musicOnOrOff", 0},
                                                      {"totalCoins", 40}}));
}

TEST_F(SettingsStoreTest, CurrentIsTheConfiguredStoreOrAnInMemoryFallback) {
  // With no store configured, Current gives a fallback that lives in memory and keeps its values
  // between calls.
  SettingsStore& fallback = SettingsStore::Current();
  EXPECT_FALSE(fallback.IsPersistent());
  fallback.SetInt("fallbackKey", 7);
  EXPECT_EQ(SettingsStore::Current().GetInt("fallbackKey", 0), 7);

  SettingsStore store(dir_.path());
  SettingsStore::SetCurrent(&store);
  EXPECT_EQ(&SettingsStore::Current(), &store);
  SettingsStore::Current().SetInt("totalCoins", 9);
  EXPECT_EQ(SettingsStore(dir_.path()).GetInt("totalCoins", 0), 9);

  SettingsStore::SetCurrent(nullptr);
  EXPECT_EQ(&SettingsStore::Current(), &fallback);
  // The 9 went to the configured store and not to the fallback, whose own value is still there.
  EXPECT_EQ(SettingsStore::Current().GetInt("totalCoins", 0), 0);
  EXPECT_EQ(SettingsStore::Current().GetInt("fallbackKey", 0), 7);

  // A fresh app start forgets what the fallback held.
  Statics::ResetAll();
  // The reset empties the fallback but keeps the same object, so a reference taken earlier stays
  // valid.
  EXPECT_EQ(&SettingsStore::Current(), &fallback);
  EXPECT_EQ(SettingsStore::Current().GetInt("fallbackKey", 0), 0);
}

}  // namespace
