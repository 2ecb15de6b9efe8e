/*
 * These tests check small scene components (timed removal, spinning, drifting, random sizes,
 * looping panels, a blocking wall) and the frame-rate read-outs. Each test makes its objects in a
 * simulated world, runs frames, and compares the result with simple arithmetic. Trigger handlers
 * are called directly with a collider, so those tests need neither overlapping shapes nor a
 * physics step. The read-out tests feed chosen frame times or scripted key presses and then read
 * the text or the active state.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "presentation/FpsReadouts.h"
#include "presentation/SceneUtilities.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

class UtilityTest : public ::testing::Test {
 protected:
  GameObject* Object(const char* name, Vector3 at = {}) {
    GameObject* object = world.Create(name);
    object->transform()->SetPosition(at);
    return object;
  }
  Vector3 At(const GameObject* object) const { return object->transform()->position(); }

  testing_support::TestWorld world;
};

// The waits add up to check each removal from both sides. After the first 1/60 s frame, the clock
// stands near 0.97 s and 1.07 s around the 1 s limit, then near 3.87 s and 4.07 s around the 4 s
// limit.
TEST_F(UtilityTest, TimedRemovalGoesAtItsTime) {
  // The references turn false once their object is gone, which lets the test ask about a removed
  // object without touching a dead pointer.
  Ref<GameObject> now(Object("Now"));
  now->AddComponent<game::Destroy>()->destroyTime = 0.0f;
  Ref<GameObject> later(Object("Later"));
  later->AddComponent<game::Destroy>();
  Ref<GameObject> soon(Object("Soon"));
  soon->AddComponent<game::ObjectDestroyer>();
  world.Step();
  EXPECT_FALSE(now) << "a time of 0 removes it at the end of its first frame";
  world.Advance(0.95f);
  EXPECT_TRUE(soon);
  world.Advance(0.1f);
  EXPECT_FALSE(soon) << "ObjectDestroyer waits 1 s";
  world.Advance(2.8f);
  EXPECT_TRUE(later);
  world.Advance(0.2f);
  EXPECT_FALSE(later) << "Destroy waits 4 s";
}

TEST_F(UtilityTest, SpinnersAndDriftersMoveByTheFrameTime) {
  GameObject* wheel = Object("Wheel");
  wheel->AddComponent<game::Rotate>();
  GameObject* ball = Object("Ball", {0, 1, 2});
  ball->AddComponent<game::BallsMoveForward>();
  world.Advance(2.0f);
  // Two seconds at 5 degrees a second give 10 degrees, and the ball below covers 2 units a second
  // along x. The tolerances allow for about one frame of error.
  EXPECT_NEAR(wheel->transform()->eulerAngles().z, 10.0f, 0.1f);
  EXPECT_NEAR(At(ball).x, 4.0f, 0.05f);

  GameObject* other = Object("left_Cube");
  other->AddComponent<engine::BoxCollider>();
  auto* drifter = ball->GetComponent<game::BallsMoveForward>();
  // The ball is near x = 4 at this point, so a value still above 3 shows that the other cube did
  // not send it back to -6.5.
  drifter->OnTriggerEnter(*other->GetComponent<engine::Collider>());
  EXPECT_GT(At(ball).x, 3.0f) << "only right_Cube sends it back";
  GameObject* edge = Object("right_Cube");
  edge->AddComponent<engine::BoxCollider>();
  drifter->OnTriggerEnter(*edge->GetComponent<engine::Collider>());
  // Only x is replaced; y and z keep their starting values 1 and 2.
  EXPECT_EQ(At(ball), Vector3(-6.5f, 1, 2));
}

TEST_F(UtilityTest, RandomLightComesFromOneSideOrTheOther) {
  std::set<int> yaws;
  // The side is drawn at random, so forty suns make it very unlikely that one side is never seen,
  // and the set also exposes any third yaw.
  for (int i = 0; i < 40; ++i) {
    GameObject* sun = Object("Sun");
    sun->AddComponent<game::Random_Light_Direction>();
    world.Step();
    const Vector3 e = sun->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 50.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    // Yaw is rounded to whole degrees so that float noise does not create extra entries. A light
    // turned 30 degrees the other way reads as 330.
    yaws.insert(static_cast<int>(std::lround(e.y)));
  }
  EXPECT_EQ(yaws, (std::set<int>{30, 330}));
}

TEST_F(UtilityTest, RingsAndSquaresTakeARandomSizeOnTheirOwnAxes) {
  for (int i = 0; i < 30; ++i) {
    GameObject* ring = Object("Ring");
    // The axis to be kept starts at 3 here and at 4 for the square, both above the largest ring
    // size of 2.5, so overwriting it with a ring size could not go unnoticed.
    ring->transform()->SetLocalScale({1, 3, 1});
    auto* r = ring->AddComponent<game::enemyRing>();
    GameObject* square = Object("Square");
    square->transform()->SetLocalScale({1, 1, 4});
    auto* s = square->AddComponent<game::enemySquare>();
    world.Step();
    EXPECT_GE(r->randomSize, 0.7f);
    EXPECT_LE(r->randomSize, 2.5f);
    // A ring uses one random size for x and z and keeps its y; a square uses its size for x and y
    // and keeps its z.
    EXPECT_EQ(ring->transform()->localScale(), Vector3(r->randomSize, 3, r->randomSize));
    EXPECT_EQ(square->transform()->localScale(),
              Vector3(s->randomSizeForXAndY, s->randomSizeForXAndY, 4));
  }
}

TEST_F(UtilityTest, ABackgroundPanelJumpsAheadPastTheOtherPanels) {
  auto* looper = Object("Looper")->AddComponent<game::BGLooper>();
  GameObject* panel = Object("Panel", {1, 2, 3});
  panel->transform()->SetLocalScale({2, 1, 1});
  panel->AddComponent<engine::BoxCollider>()->SetSize({1.5f, 1, 1});
  looper->OnTriggerEnter(*panel->GetComponent<engine::Collider>());
  // The world width is the collider's x size times the x scale, 1.5 × 2 = 3. The panel jumps ten
  // widths less a tenth of one, so it lands at 1 + 30 - 0.3 = 30.7, slightly overlapping its
  // neighbour.
  const float w = 3.0f;
  EXPECT_NEAR(At(panel).x, 1.0f + w * 10.0f - w / 10.0f, 1e-4f);
  EXPECT_EQ(At(panel).y, 2.0f);
}

TEST_F(UtilityTest, TheBlockerFollowsThePlayerForwardButNeverBack) {
  GameObject* character = Object("Character", {0, 0, 0});
  character->AddComponent<game::PlayerController>();
  GameObject* wall = Object("Wall", {-3, 1, 0});
  wall->AddComponent<game::ReversePathBlocker>();
  // This frame fixes the gap between wall and player at -3, so a player at x = 4 puts the wall at
  // 1.
  world.Step();
  character->transform()->SetPosition({4, 0, 0});
  world.Step();
  EXPECT_FLOAT_EQ(At(wall).x, 1.0f);
  character->transform()->SetPosition({2, 0, 0});
  world.Step();
  EXPECT_FLOAT_EQ(At(wall).x, 1.0f) << "the player walked back; the wall stays";
  // The player walks forward again but is still short of 4, the furthest point reached; following
  // now would pull the wall back to 0.5.
  character->transform()->SetPosition({3.5f, 0, 0});
  world.Step();
  EXPECT_FLOAT_EQ(At(wall).x, 1.0f);
  character->transform()->SetPosition({5, 0, 0});
  world.Step();
  EXPECT_FLOAT_EQ(At(wall).x, 2.0f) << "past where it stopped, it follows again";
  EXPECT_EQ(At(wall).y, 1.0f);
}

// ---- frame-rate read-outs -----------------------------------------------------------------

struct RateCase {
  float fps;
  // False stands for a hidden counter, which has to blank the old text; the colour of that case is
  // not compared.
  bool show;
  const char* text;
  engine::Color colour;
};

class FpsTextTest : public UtilityTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FpsTextTest, ShowsTheRateColouredBySmoothness) {
  const RateCase& c = GetParam();
  GameObject* label = Object("FPS");
  auto* text = label->AddComponent<engine::Text>();
  text->text = "old";
  auto* counter = label->AddComponent<game::TextFPSCounter>();
  world.Step();
  EXPECT_TRUE(counter->show) << "it takes the text of its own object and shows";
  // The first frame switches show on, so a case that wants it off has to set it after that frame.
  counter->show = c.show;
  // Clearing both totals keeps the 1/60 s of the first Step out of the average, which would
  // otherwise blur the 30 and 45 cases.
  counter->framesCount = 0;
  counter->framesTime = 0.0f;
  // Forty frames last about 1.33 s at 30 fps and 0.67 s at 60 fps, long enough in each case for
  // the counter to refresh its text.
  for (int i = 0; i < 40; ++i) world.engine().Frame(1.0f / c.fps);
  EXPECT_EQ(text->text, c.text);
  if (c.show) {
    EXPECT_EQ(text->color, c.colour);
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, FpsTextTest,
                         ::testing::Values(RateCase{30, true, "30.00 FPS", engine::Color::red()},
                                           RateCase{45, true, "45.00 FPS", engine::Color::yellow()},
                                           RateCase{60, true, "60.00 FPS", engine::Color::green()},
                                           RateCase{60, false, "", {}}));

TEST_F(UtilityTest, TheTopLabelShowsAWholeSmoothedRate) {
  auto* display = Object("FPS Display")->AddComponent<game::FPSDisplay>();
  // A rate of 59.6 has to show as 60, so the label rounds to the nearest whole number instead of
  // cutting off the fraction.
  display->deltaTime = 1.0f / 59.6f;
  EXPECT_EQ(display->Label(), " (60 fps)");
  display->deltaTime = 0.0f;
  // Starting from zero, the smoothed time needs many frames to approach 1/60 s; after 200 the
  // remaining difference no longer affects the rounded label.
  for (int i = 0; i < 200; ++i) world.Step();
  EXPECT_EQ(display->Label(), " (60 fps)") << "smoothed towards the frame time";
}

TEST_F(UtilityTest, F3FlipsTheReadoutsForTheRestOfTheRun) {
  // The flag is static and outlives any one object, so it is set before the toggle exists, and the
  // toggle has to respect it in its first frame.
  game::FpsReadoutToggle::shown = true;  // as --fps asks
  GameObject* readouts = Object("Readouts");
  auto* toggle = Object("Switch")->AddComponent<game::FpsReadoutToggle>();
  toggle->readouts = readouts;
  world.Step();
  EXPECT_TRUE(readouts->activeSelf());
  auto& input = *engine::InputSystem::Current()->backendAs<engine::ScriptedInputBackend>();
  // The key press is queued before the Step, so that frame is the one that reads it and flips both
  // the object and the static flag.
  input.KeyDown(engine::KeyCode::F3);
  world.Step();
  EXPECT_FALSE(readouts->activeSelf());
  EXPECT_FALSE(game::FpsReadoutToggle::shown);
}

}  // namespace
