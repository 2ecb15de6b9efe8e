// The store on a real full disk (a small tmpfs): the saved progress is read and played from
// memory, the player is told once, and it is saved when space returns, never over a newer file.
#include <gtest/gtest.h>

#include <string>

#include "SmallDisk.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::SettingsStore;

int CountLines(std::string_view fragment) {
  int count = 0;
  for (const std::string& line : Log::Lines())
    if (line.find(fragment) != std::string::npos) ++count;
  return count;
}

class FullDiskStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root)";
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override { Log::SetEcho(true); }

  fs::path Dir() const { return disk.path() / "data"; }
  // A level-14 player's store.
  void SaveLevel14() {
    SettingsStore store(Dir());
    store.SetInt("HighestUnlockedLevel", 14);
    store.SetInt("totalCoins", 4321);
  }

  testing_support::TempDir scratch;
  store_test::SmallDisk disk{scratch.path() / "disk"};
};

TEST_F(FullDiskStoreTest, BeforeOpenTheSavedProgressIsPlayedAndSavedOnceSpaceReturns) {
  SaveLevel14();
  disk.Fill();
  {
    SettingsStore store(Dir());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("HighestUnlockedLevel", 1), 14);
    EXPECT_EQ(store.GetInt("totalCoins", 0), 4321);
    store.SetInt("HighestUnlockedLevel", 15);
    store.SetInt("totalCoins", 5000);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("HighestUnlockedLevel", 1), 15);
    EXPECT_EQ(CountLines("cannot save progress to"), 1) << ::testing::PrintToString(Log::Lines());

    disk.Free();
    store.SetInt("musicOnOrOff", 0);
    EXPECT_TRUE(store.IsPersistent());
  }
  SettingsStore reopened(Dir());
  EXPECT_TRUE(reopened.IsPersistent());
  EXPECT_EQ(reopened.All(),
            (std::vector<std::pair<std::string, int>>{
                {"HighestUnlockedLevel", 15}, {"musicOnOrOff", 0}, {"totalCoins", 5000}}));
}

TEST_F(FullDiskStoreTest, AfterOpenAChangeStaysWholeInMemoryAndReachesTheFileWhole) {
  SaveLevel14();
  SettingsStore store(Dir());
  ASSERT_TRUE(store.IsPersistent());
  disk.Fill();
  // Enough writes that the log must grow past the space there is.
  for (int round = 0; round < 50 && store.IsPersistent(); ++round) {
    const SettingsStore::Batch purchase(store);
    store.SetInt("totalCoins", 4321 - round);
    store.SetInt("isSkinsUnlocked" + std::to_string(round % 14 + 1), 1);
  }
  ASSERT_FALSE(store.IsPersistent()) << "the disk never filled";
  const int coins = store.GetInt("totalCoins", 0);
  {
    // What another run reads from the disk meanwhile: a state some whole change left.
    SettingsStore other(Dir());
    EXPECT_EQ(other.GetInt("HighestUnlockedLevel", 1), 14);
    const int saved = other.GetInt("totalCoins", 0);
    EXPECT_EQ(other.GetInt("isSkinsUnlocked" + std::to_string((4321 - saved) % 14 + 1), 0),
              saved == 4321 ? 0 : 1);
  }
  store.SetInt("currentSelectedSkin", 2);
  EXPECT_EQ(CountLines("cannot save progress to"), 1) << ::testing::PrintToString(Log::Lines());

  disk.Free();
  store.SetInt("musicOnOrOff", 0);
  EXPECT_TRUE(store.IsPersistent());
  SettingsStore reopened(Dir());
  EXPECT_EQ(reopened.GetInt("totalCoins", 0), coins);
  EXPECT_EQ(reopened.GetInt("currentSelectedSkin", 0), 2);
  EXPECT_EQ(reopened.GetInt("musicOnOrOff", 1), 0);
}

TEST_F(FullDiskStoreTest, ProgressKeptInMemoryIsNeverWrittenOverANewerFile) {
  SaveLevel14();
  disk.Fill();
  SettingsStore stale(Dir());
  ASSERT_FALSE(stale.IsPersistent());
  stale.SetInt("HighestUnlockedLevel", 15);
  disk.Free();
  {
    // Another run, started once there was room, plays on and saves.
    SettingsStore newer(Dir());
    ASSERT_TRUE(newer.IsPersistent());
    newer.SetInt("HighestUnlockedLevel", 20);
  }
  stale.SetInt("totalCoins", 1);
  EXPECT_FALSE(stale.IsPersistent());
  EXPECT_EQ(CountLines("was changed by another run"), 1);
  EXPECT_EQ(SettingsStore(Dir()).GetInt("HighestUnlockedLevel", 1), 20);
  EXPECT_EQ(SettingsStore(Dir()).GetInt("totalCoins", 0), 4321);
}

}  // namespace
