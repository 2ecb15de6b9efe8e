#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AutoplayAim.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/store/SettingsStore.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector2;
using engine::Vector3;

TEST(AutoplayAimTest, StepFollowsTheOffsetFromTheCentreAndIsCapped) {
  const Vector2 centre{270, 480};
  struct Case {
    Vector3 target;
    float side;
    Vector2 expected;
  } cases[] = {
      {{270, 480, 5}, 0, {0, 0}},       // on the centre: hold still
      {{320, 480, 5}, 1, {4, 0}},       // right of it: drag right, in proportion
      {{270, 430, 5}, 0, {0, -4}},      // below it: drag down
      {{1000, -900, 5}, 1, {10, -10}},  // far off: full speed on both axes
      {{100, 480, -3}, -2, {-10, 0}},   // behind the camera, on its left: turn left
      {{100, 480, -3}, 2, {10, 0}},     // behind, on its right: turn right
      {{270, 480, 0}, 0, {10, 0}},      // in the camera's plane: turn rather than stall
  };
  for (const Case& c : cases) {
    const Vector2 step = app::AimDragStep(c.target, centre, c.side);
    EXPECT_NEAR(step.x, c.expected.x, 1e-4f) << c.target.x << "," << c.target.y;
    EXPECT_NEAR(step.y, c.expected.y, 1e-4f) << c.target.x << "," << c.target.y;
  }
}

// A real orbit rig turned by the scripted pointer: the drag the step asks for brings a target
// anywhere around the character to the middle of the screen.
class AutoplayAimRigTest : public ::testing::TestWithParam<Vector3> {
 protected:
  testing_support::TestWorld world;
};

TEST_P(AutoplayAimRigTest, DraggingByTheStepCentresTheTarget) {
  engine::GameObject* character = world.Create("Character");
  engine::GameObject* cameraObject = world.Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  auto* rig = world.Create("Rig")->AddComponent<engine::FreeLookCamera>();
  rig->follow = engine::Ref<engine::Transform>(character->transform());
  rig->lookAt = engine::Ref<engine::Transform>(character->transform());
  rig->xAxis.maxSpeed = 40.0f;  // the game's orbit speed
  // The aim point the game gives all three rigs.
  for (int i : {engine::FreeLookCamera::kTopRig, engine::FreeLookCamera::kMiddleRig,
                engine::FreeLookCamera::kBottomRig})
    rig->GetRig(i).composer.trackedObjectOffset = {0.3f, 1.5f, 0.0f};
  world.Step();

  auto& input = *engine::InputSystem::Current()->backendAs<engine::ScriptedInputBackend>();
  const Vector2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
  const Vector3 target = GetParam();
  Vector2 pointer = centre;
  input.Press(pointer);
  world.Step();
  for (int frame = 0; frame < 360; ++frame) {
    const Vector3 screen = camera->WorldToScreenPoint(target);
    const float side = Vector3::Dot(target - cameraObject->transform()->position(),
                                    cameraObject->transform()->right());
    pointer += app::AimDragStep(screen, centre, side);
    input.MoveTo(pointer);
    world.Step();
  }
  const Vector3 screen = camera->WorldToScreenPoint(target);
  EXPECT_GT(screen.z, 0.0f);
  EXPECT_LT(Vector2::Distance({screen.x, screen.y}, centre), 0.05f * engine::Screen::height())
      << "target at " << screen.x << "," << screen.y;
}

INSTANTIATE_TEST_SUITE_P(AroundTheCharacter, AutoplayAimRigTest,
                         ::testing::Values(Vector3{5, 1, 8}, Vector3{-6, 0.5f, 6},
                                           Vector3{0, 3, 10}, Vector3{2, 1, -8}));

// The game run as `brindlow --headless --autoplay N`.
class AutoplayRunTest : public ::testing::Test {
 protected:
  struct Run {
    int status = -1;
    std::vector<std::string> lines;
    std::string err;
  };

  Run Autoplay(int attempts, const std::string& options = "") {
    const std::filesystem::path out = scratch.path() / "out.txt";
    const std::filesystem::path err = scratch.path() / "err.txt";
    const std::string command = std::string(BRINDLOW_EXE) + " --headless --autoplay " +
                                std::to_string(attempts) + options + " --data-dir '" +
                                data.path().string() + "' >'" + out.string() + "' 2>'" +
                                err.string() + "'";
    Run run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream outFile(out);
    for (std::string line; std::getline(outFile, line);) run.lines.push_back(line);
    std::ifstream errFile(err);
    run.err.assign(std::istreambuf_iterator<char>(errFile), {});
    return run;
  }

  testing_support::TempDir data;
  testing_support::TempDir scratch;
};

TEST_F(AutoplayRunTest, OneAttemptPrintsOneLineAndExitsCleanly) {
  const Run run = Autoplay(1);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.lines.size(), 1u) << run.err;
  const auto line = nlohmann::json::parse(run.lines[0]);
  ASSERT_TRUE(line.is_object());
  EXPECT_EQ(line.size(), 8u) << run.lines[0];
  EXPECT_LE(line.at("greenHits"), line.at("greenThrows"));
  EXPECT_LE(line.at("greenThrows"), line.at("throws"));
  EXPECT_EQ(line.at("level"), 1);  // a fresh install starts on level 1
  const std::string result = line.at("result");
  ASSERT_TRUE(result == "won" || result == "lost") << result;
  const int multiplier = line.at("multiplier");
  if (result == "won") {
    EXPECT_GE(multiplier, 2);
    EXPECT_LE(multiplier, 14);
  } else {
    EXPECT_GE(multiplier, 0);
  }
  EXPECT_GE(line.at("coins").get<int>(), 0);
  // At least the one-second loading screen and the play button's delay.
  EXPECT_GT(line.at("frames").get<int>(), 60);
}

TEST_F(AutoplayRunTest, AStaleSkinIndexStillPlaysWithTheFreeSkin) {
  {
    engine::SettingsStore store(data.path());
    store.SetInt("currentSelectedSkin", 99);
  }
  const Run run = Autoplay(1);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.lines.size(), 1u) << run.err;
  const std::string result = nlohmann::json::parse(run.lines[0]).at("result");
  EXPECT_TRUE(result == "won" || result == "lost") << run.lines[0];
  EXPECT_NE(run.err.find("saved skin 99 is not one of the 15 skins; wearing skin 0"),
            std::string::npos)
      << run.err;
}

// The bot wins a boss level through the gun, from a fresh install sent straight to it; its line
// says it was a boss level.
TEST_F(AutoplayRunTest, WinsABossLevel) {
  const Run run = Autoplay(2, " --level 6 --seed 1");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_FALSE(run.lines.empty()) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.lines[0]).at("level"), 6);
  bool won = false;
  for (const std::string& text : run.lines) {
    const auto line = nlohmann::json::parse(text);
    const int level = line.at("level");
    // Levels 6 and 12 end in a boss; a win on 6 sends the bot on to level 7, which does not.
    EXPECT_EQ(line.value("boss", false), level % 6 == 0) << text;
    won = won || (level == 6 && line.at("result") == "won");
  }
  EXPECT_TRUE(won) << run.err;
}

}  // namespace
