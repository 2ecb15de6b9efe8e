/*
 * Checks small scene components, each on a bare object in a fresh world: timed removal, spinning
 * and the frame-rate read-outs. Fields are set before the first frame where the component reads
 * them there, and after it where that frame would overwrite them. Time then passes in fixed steps
 * or, for the rate counter, in frames of a chosen length.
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

TEST_F(UtilityTest, TimedRemovalGoesAtItsTime) {
  // Refs turn false when their object is destroyed, so each can be tested after its removal.
  Ref<GameObject> now(Object("Now"));
  now->AddComponent<game::Destroy>()->destroyTime = 0.0f;
  Ref<GameObject> later(Object("Later"));
  later->AddComponent<game::Destroy>();
  Ref<GameObject> soon(Object("Soon"));
  soon->AddComponent<game::ObjectDestroyer>();
  world.Step();
  EXPECT_FALSE(now) << "a time of 0 removes it at the end of its first frame";
  // With the first frame this makes about 0.97 s, and the next wait about 1.07 s, either side of
  // the 1 s limit. The later pair, about 3.87 s and 4.07 s, brackets 4 s in the same way.
  world.Advance(0.95f);
  EXPECT_TRUE(soon);
  world.Advance(0.1f);
  EXPECT_FALSE(soon) << "ObjectDestroyer waits 1 s";
  world.Advance(2.8f);
  EXPECT_TRUE(later);
  world.Advance(0.2f);
  EXPECT_FALSE(later) << "Destroy waits 4 s";
}

TEST_F(UtilityTest, SpinnersTurnByTheFrameTime) {
  GameObject* wheel = Object("Wheel");
  wheel->AddComponent<game::Rotate>();
  world.Advance(2.0f);
  // The default spin is 5 degrees a second about z, so 2 s give 10 degrees however the time is cut
  // into frames.
  EXPECT_NEAR(wheel->transform()->eulerAngles().z, 10.0f, 0.1f);
}

// ---- frame-rate read-outs -----------------------------------------------------------------

struct RateCase {
  float fps;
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
  // The counter finds its text and turns show on in this first frame, so the wanted value can only
  // be set afterwards.
  world.Step();
  EXPECT_TRUE(counter->show) << "it takes the text of its own object and shows";
  counter->show = c.show;
  // Drops the first frame from the average; its 1/60 s would otherwise blur the 30 and 45 fps
  // rows.
  counter->framesCount = 0;
  counter->framesTime = 0.0f;
  // Frames of an exact length make the average exact: 40 of them last 1.33 s at 30 fps and 0.67 s
  // at 60.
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
  display->deltaTime = 1.0f / 59.6f;
  // 59.6 must be rounded to 60; cutting off the fraction would give 59.
  EXPECT_EQ(display->Label(), " (60 fps)");
  display->deltaTime = 0.0f;
  // Starting from 0, the smoothed time has 200 frames, about 3.3 s, to settle near 1/60. The label
  // is not read before that.
  for (int i = 0; i < 200; ++i) world.Step();
  EXPECT_EQ(display->Label(), " (60 fps)") << "smoothed towards the frame time";
}

TEST_F(UtilityTest, F3FlipsTheReadoutsForTheRestOfTheRun) {
  game::FpsReadoutToggle::shown = true;  // as --fps asks
  GameObject* readouts = Object("Readouts");
  auto* toggle = Object("Switch")->AddComponent<game::FpsReadoutToggle>();
  // Set before the first frame, in which the toggle applies the static flag to this object.
  toggle->readouts = readouts;
  world.Step();
  EXPECT_TRUE(readouts->activeSelf());
  auto& input = *engine::InputSystem::Current()->backendAs<engine::ScriptedInputBackend>();
  input.KeyDown(engine::KeyCode::F3);
  world.Step();
  EXPECT_FALSE(readouts->activeSelf());
  // The key changes the static flag along with the object, so the choice does not hang on this one
  // toggle.
  EXPECT_FALSE(game::FpsReadoutToggle::shown);
}

}  // namespace
