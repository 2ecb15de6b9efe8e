/*
 * Plays scripted touches and mouse drags on the shipped game scene and checks which part of the
 * game reacts to them. A test opens the game, often walks the character to its first checkpoint,
 * samples the camera axes, queues finger moves and then steps the world to play them. The outcome
 * is read from the camera axes, the thrower's weapon, the list offset or the pause menu. Queued
 * input has no effect until the world steps, so each script is followed by enough steps to use it
 * up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ShippedGameFixture.h"
#include "level/PauseMenu.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Objects.h"
#include "platform/render/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"
#include "state/StaticChecks.h"

namespace {

using engine::Vector2;
using game::StaticChecks;
using game::ThrowController;

// Scripted fingers on the shipped game scene: one owner per finger, from touch to lift.
class TouchOwnershipTest : public level_test::ShippedGameTest {
 protected:
  // Looks the camera up on each call, so no test keeps a pointer to it across a scene load. The
  // count check guards the readings: with two rigs it would be unclear which one a finger turned.
  static engine::FreeLookCamera& Rig() {
    const std::vector<engine::FreeLookCamera*> rigs =
        engine::FindObjectsOfType<engine::FreeLookCamera>();
    EXPECT_EQ(rigs.size(), 1u);
    return *rigs.front();
  }
  struct View {
    float heading, height;
  };
  static View ViewNow() { return {Rig().xAxis.value, Rig().yAxis.value}; }
  static void ExpectUnturned(View before, const char* why) {
    EXPECT_FLOAT_EQ(Rig().xAxis.value, before.heading) << why;
    EXPECT_FLOAT_EQ(Rig().yAxis.value, before.height) << why;
  }
  // Computed on each call because a test may change the screen size.
  static Vector2 Centre() {
    return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
  }
  // Finger `finger` moves from `from` by `by` over `frames` frames, one step a frame.
  void Drag(int finger, Vector2 from, Vector2 by, int frames) {
    // Counting from 1 skips the touch-down point and ends exactly on the target: a move of -100
    // over 4 frames visits -25, -50, -75 and -100. The cast keeps the division from truncating to
    // 0 before the last frame.
    for (int i = 1; i <= frames; ++i)
      input().TouchMove(finger, from + by * (static_cast<float>(i) / frames)).Then();
  }
  // Plays on until the character stands at its first checkpoint, the axe in the hand.
  void StandAtTheFirstCheckpoint() {
    PlayUntilControl();
    // Waits for the walk to end and the aim to begin, for at most 1200 steps, so a character that
    // never arrives fails the assertion below instead of hanging the test.
    for (int i = 0; i < 60 * 20 && (game::PlayerController::isMovingToNextPoint ||
                                    !ThrowController::_instance()->aiming);
         ++i)
      world.Step();
    ThrowController* thrower = ThrowController::_instance();
    ASSERT_TRUE(thrower->aiming && thrower->hasWeapon) << "the character never stood to aim";
  }
};

TEST_F(TouchOwnershipTest, WithTwoFingersDownOnlyTheFirstAimsTurnsTheViewAndThrows) {
  OpenGame();
  StandAtTheFirstCheckpoint();
  ThrowController* thrower = ThrowController::_instance();
  const Vector2 first = Centre();
  const Vector2 second = first + Vector2{120.0f, -300.0f};
  input().TouchDown(0, first);
  world.Step(2);

  // A second finger taps, then drags across the screen and lifts: no throw, no turn.
  const View before = ViewNow();
  // The second finger uses id 1 for both the tap and the drag, while id 0 stays down throughout.
  input().TouchDown(1, second).Then().TouchUp(1).Then();
  input().TouchDown(1, second).Then();
  Drag(1, second, {300.0f, 200.0f}, 8);
  input().TouchUp(1);
  // Tap and new touch take three frames, the drag eight and the lift one: 12 in all, so 14 steps
  // play the whole script.
  world.Step(14);
  EXPECT_TRUE(thrower->hasWeapon) << "the second finger threw";
  ExpectUnturned(before, "the second finger turned the view");

  // The first finger still turns the view, and its lift throws, a second finger down or not.
  input().TouchDown(1, second).Then();
  Drag(0, first, {-150.0f, 0.0f}, 6);
  world.Step(8);
  EXPECT_NE(Rig().xAxis.value, before.heading) << "the aiming finger turns the view";
  input().TouchUp(0);
  // A lift only starts the throw; the second gives the arm time to let go of the axe.
  world.Advance(1.0f);
  EXPECT_FALSE(thrower->hasWeapon) << "the aiming finger's lift throws";
  input().TouchUp(1);
  world.Step(2);
}

TEST_F(TouchOwnershipTest, ADragThatStartsOnTheLevelListScrollsItAndNothingBehind) {
  OpenGame();
  manager->LevelsShowBtnFunc();
  world.Step(3);
  engine::ScrollRect* list = nullptr;
  for (engine::ScrollRect* scroll : engine::FindObjectsOfType<engine::ScrollRect>())
    if (scroll->gameObject()->name() == "Level Buttons") list = scroll;
  ASSERT_NE(list, nullptr);
  // Starting 150 off the centre makes the 300 drag run from -150 to +150 about the middle of the
  // list.
  const Vector2 start =
      CentreOf(dynamic_cast<engine::RectTransform*>(list->transform())) - Vector2{0.0f, 150.0f};
  const View before = ViewNow();

  // Up the list, then across it, each a finger from a level button.
  input().TouchDown(0, start).Then();
  Drag(0, start, {0.0f, 300.0f}, 10);
  input().TouchUp(0).Then();
  input().TouchDown(0, start).Then();
  Drag(0, start, {250.0f, 0.0f}, 10);
  input().TouchUp(0);
  // Each drag takes a touch frame, ten moves and a lift, 24 frames in all, so 26 steps cover both.
  world.Step(26);

  EXPECT_GT(list->Offset(), 0.0f) << "the list scrolls";
  ExpectUnturned(before, "the drag on the list turned the view behind it");
  EXPECT_TRUE(manager->levelsMenuParent->activeSelf()) << "a drag clicks no level";
  // A level load would bring in another manager, so the same pointer shows that the scene stayed.
  EXPECT_EQ(game::GameplayManager::_instance(), manager) << "no level was loaded";
}

TEST_F(TouchOwnershipTest, APinchOrADragOnTheMainMenuLeavesTheNextRoundFacingAhead) {
  OpenGame();
  const View before = ViewNow();
  const Vector2 centre = Centre();
  // No frame ends between the two touches, so both fingers land together.
  input().TouchDown(0, centre - Vector2{80.0f, 0.0f}).TouchDown(1, centre + Vector2{80.0f, 0.0f});
  input().Then();
  for (int i = 1; i <= 10; ++i) {
    // Each finger's distance from the centre grows from 100 to 280 while the two also drift apart
    // vertically, so the gesture is a pinch and a drag at once.
    const float spread = 80.0f + 20.0f * i;
    input().TouchMove(0, centre - Vector2{spread, 10.0f * i});
    input().TouchMove(1, centre + Vector2{spread, 10.0f * i}).Then();
  }
  input().TouchUp(0).TouchUp(1);
  world.Step(14);
  ExpectUnturned(before, "the pinch turned the view");

  // Landscape, an upward drag with the mouse: no tilt either.
  engine::Screen::SetSize(1600, 900);
  world.Step();
  input().Press({300.0f, 200.0f}).DragTo({300.0f, 700.0f}, 8).Then().Release();
  world.Step(11);
  ExpectUnturned(before, "the drag tilted the view");

  PlayUntilControl();
  // Compared with the view sampled before the menu gestures, so a turn that was stored and applied
  // only when play starts would show here.
  EXPECT_FLOAT_EQ(Rig().xAxis.value, before.heading) << "the round starts turned";
}

TEST_F(TouchOwnershipTest, ATapOnPauseDuringAnAimingDragPausesAndTheLiftThrowsNothing) {
  OpenGame();
  StandAtTheFirstCheckpoint();
  ThrowController* thrower = ThrowController::_instance();
  engine::Button* pause = ButtonNamed("Pause Button");
  ASSERT_NE(pause, nullptr);
  const Vector2 first = Centre();
  input().TouchDown(0, first).Then();
  Drag(0, first, {-100.0f, 0.0f}, 4);
  world.Step(5);
  ASSERT_TRUE(thrower->hasWeapon);

  input().TouchDown(1, CentreOf(pause)).Then().TouchUp(1).Then();
  world.Step(3);
  auto* menu = engine::FindObjectsOfType<game::PauseMenu>().front();
  ASSERT_TRUE(menu->paused()) << "the tap on Pause was heard during the drag";

  // Sampled only now, because the aiming drag before the pause was free to turn the view.
  const View paused = ViewNow();
  // Goes on from where the first drag left finger 0, 100 to the left of its start, so the finger
  // does not jump.
  Drag(0, first - Vector2{100.0f, 0.0f}, {-200.0f, 50.0f}, 6);
  input().TouchUp(0);
  world.Step(8);
  ExpectUnturned(paused, "the view behind the pause panel turned");

  input().Tap(CentreOf(ButtonNamed("Resume")));
  // Time runs on after resuming, so a throw merely held back by the pause would come out before
  // the check.
  world.Advance(1.0f);
  EXPECT_FALSE(menu->paused());
  EXPECT_TRUE(thrower->hasWeapon) << "the finger the panel took threw when it lifted";
}

}  // namespace
