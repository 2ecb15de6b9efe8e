// Each change of progress saved while the process is killed at every step of its save: the
// store then holds the state before the change or the state after it, never a part of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "level/GameplayManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/StoreFaults.h"
#include "progression/MenuFixture.h"
#include "progression/SkinsHandler.h"
#include "state/StaticChecks.h"
#include "support/ParamNames.h"
#include "support/TempDir.h"

#ifdef BRINDLOW_STORE_FAULTS

namespace menu_test {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int>;

class ProgressKillTest;

struct ProgressChange {
  const char* name;
  Values saved;  // the store before the change
  std::function<void(ProgressKillTest&)> act;
  Values after;  // what the change writes
};

class ProgressKillTest : public MenuTest, public ::testing::WithParamInterface<ProgressChange> {
 public:
  using MenuTest::kMenu;
  using MenuTest::SkinButton;
  using MenuTest::Tap;
  // The world is made in each child process, never in the test's own.
  void SetUp() override {}

  struct Run {
    bool killed = false;
    bool finished = false;
    std::vector<std::string> steps;  // of the save, up to the kill
    Values held;                     // the changed keys as the store holds them afterwards
  };

  // Plays the change in a child process over a store in `dir`, killed at save step `killAt`
  // (0: never).
  Run PlayKilledAt(int killAt, const fs::path& dir) {
    const ProgressChange& change = GetParam();
    const fs::path stepsFile = dir / "steps";
    fs::create_directories(dir);
    const pid_t child = fork();
    if (child == 0) {
      alarm(60);
      {
        engine::SettingsStore seed(dir);
        for (const auto& [key, value] : change.saved) seed.SetInt(key, value);
      }
      world = std::make_unique<testing_support::TestWorld>();
      std::ofstream steps(stepsFile);
      steps << world->dataDir().string() << "\n" << std::flush;
      engine::SettingsStore store(dir);
      engine::SettingsStore::SetCurrent(&store);
      StartGame();
      if (HasFatalFailure()) _exit(3);
      int count = 0;
      engine::store_faults::SetStepHook([&](std::string_view step) {
        steps << step << "\n" << std::flush;
        if (++count == killAt) raise(SIGKILL);
      });
      change.act(*this);
      engine::store_faults::SetStepHook({});
      _exit(HasFailure() ? 4 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Run run;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(stepsFile);
    std::string childDataDir;
    std::getline(in, childDataDir);
    for (std::string line; std::getline(in, line);) run.steps.push_back(line);
    std::error_code ec;
    if (!childDataDir.empty()) fs::remove_all(childDataDir, ec);
    engine::SettingsStore store(dir);
    for (const auto& [key, value] : change.after) run.held[key] = store.GetInt(key, -1);
    return run;
  }

  Values Before() const {
    Values before;
    for (const auto& [key, value] : GetParam().after) {
      const auto saved = GetParam().saved.find(key);
      before[key] = saved == GetParam().saved.end() ? -1 : saved->second;
    }
    return before;
  }

  testing_support::TempDir scratch;
};

Values SkinsUpTo(int last) {
  Values values;
  for (int skin = 1; skin <= last; ++skin) values["isSkinsUnlocked" + std::to_string(skin)] = 1;
  return values;
}

const ProgressChange kChanges[] = {
    {"purchase",
     {{"totalCoins", 30000}},
     [](ProgressKillTest& test) {
       test.Tap(std::string(ProgressKillTest::kMenu) + "/Skins");
       test.Tap(ProgressKillTest::SkinButton(3));
       test.Tap(std::string(ProgressKillTest::kMenu) + "/Skins Menu/Buy Question/Card/Buy");
     },
     {{"totalCoins", 0}, {"isSkinsUnlocked3", 1}, {"currentSelectedSkin", 3}}},
    {"level end",
     {{"HighestUnlockedLevel", 7}},
     [](ProgressKillTest&) { game::GameplayManager::_instance()->LevelCompletedFunc(); },
     {{"HighestUnlockedLevel", 8}, {"isSkinsUnlocked1", 1}}},
    {"automatic unlock of the last skin",
     SkinsUpTo(13),
     [](ProgressKillTest&) {
       game::StaticChecks::currentLevel = 98;
       game::SkinsHandler::_instance()->AutoSkinUnlockFunc();
     },
     {{"isSkinsUnlocked14", 1}, {"isAllSkinsUnlocked", 1}}},
    {"unlock all levels",
     {},
     [](ProgressKillTest& test) {
       test.Tap(std::string(ProgressKillTest::kMenu) + "/Levels");
       game::GameplayManager::_instance()->LevelsPurchasePassFunc();
     },
     {{"HighestUnlockedLevel", 100}, {"isLevelUnlocked0", 1}, {"isLevelUnlocked99", 1}}},
};

TEST_P(ProgressKillTest, LeavesTheStateBeforeOrAfterWherePlayStops) {
  const Run whole = PlayKilledAt(0, scratch.path() / "whole");
  ASSERT_TRUE(whole.finished);
  EXPECT_EQ(whole.held, GetParam().after);
  ASSERT_GE(whole.steps.size(), 2u);
  EXPECT_EQ(whole.steps.back(), "committed");

  // Every step of a short save; the first, middle and last ones of a long one.
  const int count = static_cast<int>(whole.steps.size());
  std::vector<int> killAt;
  for (int step = 1; step <= count; ++step)
    if (count <= 8 || step <= 2 || step == count / 2 || step >= count - 2) killAt.push_back(step);
  for (int step : killAt) {
    SCOPED_TRACE("killed at " + whole.steps[step - 1]);
    const Run run = PlayKilledAt(step, scratch.path() / ("kill-" + std::to_string(step)));
    EXPECT_TRUE(run.killed);
    EXPECT_EQ(run.steps.size(), static_cast<size_t>(step));
    EXPECT_EQ(run.held, whole.steps[step - 1] == "committed" ? GetParam().after : Before());
  }
}

INSTANTIATE_TEST_SUITE_P(Progress, ProgressKillTest, ::testing::ValuesIn(kChanges),
                         test_support::CaseName());

}  // namespace
}  // namespace menu_test

#endif
