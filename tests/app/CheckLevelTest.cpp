#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

using nlohmann::json;

std::filesystem::path SourceRoot() {
  return testing_support::AssetsDir().parent_path();
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

json ReadJson(const std::filesystem::path& file) {
  return json::parse(ReadAll(file), nullptr, true, /*ignore_comments=*/true);
}

struct RunResult {
  int status = -1;
  std::string output;
};

RunResult Brindlow(const std::string& arguments, const testing_support::TempDir& scratch) {
  const std::filesystem::path out = scratch.path() / "out.txt";
  const std::string command =
      std::string(BRINDLOW_EXE) + " " + arguments + " >'" + out.string() + "' 2>&1";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(out)};
}

// The shipped template of level 1 with one fault put in by `edit`.
std::filesystem::path BrokenTemplate(const testing_support::TempDir& scratch,
                                     const std::function<void(json&)>& edit) {
  json level = ReadJson(testing_support::AssetsDir() / "prefabs" / "levels" / "Level01.json");
  edit(level);
  const std::filesystem::path file = scratch.path() / "Broken.json";
  std::ofstream(file) << level.dump(1);
  return file;
}

json& Child(json& node, const std::string& name) {
  for (json& child : node["children"])
    if (child.value("name", "") == name) return child;
  throw std::runtime_error("no child " + name);
}

// Each broken level is refused with a line naming the file and the object at fault.
TEST(CheckLevelTest, NamesTheFileAndTheObjectOfEachFault) {
  struct Case {
    const char* fault;
    std::function<void(json&)> edit;
    const char* expected;
  } cases[] = {
      {"a gap in the ground cuts the walk",
       [](json& level) {
         json& ground = Child(Child(level, "Street"), "Ground");
         ground["position"] = {0, -0.5, -30};
         ground["scale"] = {70, 1, 40};  // ends 4.5 m past the start: no way on
       },
       "Checkpoints/Checkpoint 0: has no navigation path from the start"},
      {"a reward target out of a throw's reach",
       [](json& level) {
         Child(level["children"].back(), "Reward Targets")["children"][1]["position"] = {0, 2, 40};
       },
       "Reward Targets/Reward Target 1: stands 5"},
      {"an enemy the detector never reaches",
       [](json& level) {
         Child(Child(level, "Enemy Groups"), "Enemy Group 1")["children"][0]["position"] = {0, 0,
                                                                                            9};
       },
       "Enemy Group 1/SmallEnemy 0: stands outside the detector's box"},
      {"a coin beside the walk",
       [](json& level) {
         Child(level, "Coins")["children"][0]["position"] = {5, 0.55, -11};
       },
       "Coins/Coin 0: lies 5.0 m off the walk"},
      {"an enemy whose template is missing",
       [](json& level) {
         Child(Child(level, "Enemy Groups"), "Enemy Group 0")["children"][0]["prefab"] =
             "prefabs/enemies/Nobody.json";
       },
       "missing prefab file \"prefabs/enemies/Nobody.json\""},
  };
  for (const Case& c : cases) {
    testing_support::TempDir scratch;
    const std::filesystem::path file = BrokenTemplate(scratch, c.edit);
    const RunResult run = Brindlow("check-level '" + file.string() + "'", scratch);
    EXPECT_EQ(run.status, 1) << c.fault << "\n" << run.output;
    EXPECT_NE(run.output.find(file.string()), std::string::npos) << c.fault << "\n" << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.fault << "\n" << run.output;
  }
}

// A source the generator refuses is named with the key at fault, before any game runs.
TEST(CheckLevelTest, ABrokenSourceNamesItsKey) {
  testing_support::TempDir scratch;
  json source = ReadJson(SourceRoot() / "levels" / "Level01.json");
  source["walk"][1]["enemies"] = "SQ";
  const std::filesystem::path file = scratch.path() / "Typo.json";
  std::ofstream(file) << source.dump(2);
  const RunResult run = Brindlow("check-level '" + file.string() + "'", scratch);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("walk[1].enemies: unknown enemy letter \"Q\""), std::string::npos)
      << run.output;
}

// A barrel standing between the stop and a shooter hides the shooter: its shots and the gun's
// both end on the barrel, and once the melee enemies are down the gun stays up, so the barrel
// can no longer take the axe. Such a layout is refused; the barrel on the other side plays.
TEST(CheckLevelTest, ABarrelHidingAShooterIsRefused) {
  testing_support::TempDir scratch;
  json source = ReadJson(SourceRoot() / "levels" / "Level19.json");
  ASSERT_EQ(source["walk"][2]["enemies"], "SSG");  // the shooter stands at the right
  source["walk"][2]["barrel"] = {1.4, -1.7};
  const std::filesystem::path file = scratch.path() / "Hidden.json";
  std::ofstream(file) << source.dump(2);
  const RunResult run = Brindlow("check-level '" + file.string() + "'", scratch);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("walk[2].barrel: the barrel hides the Shooter"), std::string::npos)
      << run.output;
}

std::vector<std::string> CycleSources() {
  std::vector<std::string> names;
  const json cycle = ReadJson(SourceRoot() / "levels" / "cycle.json");
  for (const json& name : cycle.at("cycle")) names.push_back(name.get<std::string>());
  return names;
}

// Every shipped source passes the whole check, the bot's attempt at seed 1 included.
class ShippedSourceCheckTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedSourceCheckTest, PassesCheckLevel) {
  testing_support::TempDir scratch;
  const std::filesystem::path file = SourceRoot() / "levels" / (GetParam() + ".json");
  const RunResult run = Brindlow("check-level '" + file.string() + "'", scratch);
  EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Cycle, ShippedSourceCheckTest, ::testing::ValuesIn(CycleSources()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

// Played from its source or from its shipped template, a level runs to the same state.
TEST(LevelFileTest, ASourceAndItsTemplatePlayAlike) {
  std::string hashes[2];
  const std::filesystem::path files[2] = {
      SourceRoot() / "levels" / "Level04.json",
      testing_support::AssetsDir() / "prefabs" / "levels" / "Level04.json"};
  for (int i = 0; i < 2; ++i) {
    testing_support::TempDir scratch;
    const RunResult run =
        Brindlow("--headless --frames 900 --seed 3 --play --print-state --level-file '" +
                     files[i].string() + "' --data-dir '" + scratch.path().string() + "'",
                 scratch);
    ASSERT_EQ(run.status, 0) << run.output;
    const auto state = json::parse(run.output.substr(run.output.rfind("\n{") + 1));
    hashes[i] = state.at("stateHash").dump();
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

// The cycle the game plays is the source list's, with a boss level every sixth.
TEST(LevelSourceCycleTest, BossLevelsStandWhereTheSourceListSays) {
  const json cycle = ReadJson(SourceRoot() / "levels" / "cycle.json").at("cycle");
  const json prefab = ReadJson(testing_support::AssetsDir() / "prefabs" / "levels" / "Cycle.json");
  json shipped;
  for (const json& component : prefab.value("components", json::array()))
    if (component.value("type", "") == "LevelCycleList") shipped = component.at("templates");
  ASSERT_EQ(shipped.size(), cycle.size());
  for (size_t i = 0; i < cycle.size(); ++i) {
    const std::string name = cycle[i];
    EXPECT_EQ(shipped[i].at("prefab"), "prefabs/levels/" + name + ".json") << "level " << i + 1;
    const bool boss = ReadJson(SourceRoot() / "levels" / (name + ".json")).value("boss", false);
    EXPECT_EQ(boss, (i + 1) % 6 == 0) << "level " << i + 1 << " (" << name << ")";
  }
}

}  // namespace
