#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/content/AssetPaths.h"
#include "support/TempDir.h"

namespace {

// The number of level templates the game cycles through (the cycle prefab the scene names).
int CycleLength() {
  std::ifstream file(engine::AssetPaths::Root() / "prefabs" / "levels" / "Cycle.json");
  const auto cycle = nlohmann::json::parse(file, nullptr, true, /*ignore_comments=*/true);
  for (const auto& component : cycle.value("components", nlohmann::json::array()))
    if (component.value("type", "") == "LevelCycleList")
      return static_cast<int>(component.at("templates").size());
  return 0;
}

// The bot plays each level of the cycle headless, one attempt per fixed seed, and must win it
// within a few attempts: a template that cannot be won, or only by luck, fails here.
class LevelCycleAutoplayTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelCycleAutoplayTest, BotWinsTheLevelWithinAFewAttempts) {
  const int level = GetParam();
  const int cycle = CycleLength();
  ASSERT_GT(cycle, 0) << "no level cycle in the game scene";
  if (level > cycle) GTEST_SKIP() << "the cycle holds " << cycle << " levels";

  std::ostringstream tried;
  for (const int seed : {1, 2, 3}) {
    // A new folder for each seed keeps what a lost attempt saved out of the next one.
    testing_support::TempDir data;
    const std::filesystem::path out = data.path() / "out.txt";
    const std::string command = std::string(BRINDLOW_EXE) + " --headless --autoplay 1 --level " +
                                std::to_string(level) + " --seed " + std::to_string(seed) +
                                " --data-dir '" + data.path().string() + "' >'" + out.string() +
                                "' 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
    std::ifstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      // Errors go to the same file through 2>&1, so lines that do not open a JSON object are
      // passed over.
      if (line.empty() || line[0] != '{') continue;
      const auto attempt = nlohmann::json::parse(line);
      EXPECT_EQ(attempt.at("level"), level) << line;
      // The first win ends the test; later seeds run after a loss.
      if (attempt.at("result") == "won") return;
      tried << "seed " << seed << ": " << line << "\n";
    }
  }
  FAIL() << "level " << level << " was lost on every seed:\n" << tried.str();
}

INSTANTIATE_TEST_SUITE_P(Cycle, LevelCycleAutoplayTest, ::testing::Range(1, 25),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
