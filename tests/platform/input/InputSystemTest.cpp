/*
 * Plays scripted input through the engine's input system and checks what the static Input queries
 * answer on each frame. A test queues actions on `script`, where Then() closes a frame, and each
 * world.Step() plays one frame of that queue, so the count of steps has to match the script before
 * anything is read. Down and up are edges that last for one step, while held and the pointer
 * position carry over to the next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "support/TestWorld.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    // The raw pointer is taken before the move: afterwards `backend` is empty and the engine's
    // input system owns the script. `script` is therefore only a view, usable as long as the world
    // lives.
    auto backend = std::make_unique<engine::ScriptedInputBackend>();
    script = backend.get();
    world.engine().AddSystem(std::make_unique<engine::InputSystem>(std::move(backend)));
  }

  // Three separate flags rather than one state, because a single frame can show down and up
  // without held, or all three at once.
  struct Pointer {
    bool down, held, up;
  };
  static Pointer Button0() {
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)};
  }
  static void ExpectPointer(bool down, bool held, bool up) {
    const Pointer p = Button0();
    EXPECT_EQ(p.down, down);
    EXPECT_EQ(p.held, held);
    EXPECT_EQ(p.up, up);
  }

  testing_support::TestWorld world;
  engine::ScriptedInputBackend* script = nullptr;
};

TEST_F(InputTest, PressDragReleaseGivesDownHeldUpOnTheirFramesAndAxisDeltas) {
  // The drag is spread over two frames after the press: (140 - 100) / 2 = +20 and (180 - 200) / 2
  // = -10 pixels on each. Then() gives the release a frame of its own, so its axis reads 0.
  script->Press({100, 200}).DragTo({140, 180}, 2).Then().Release();

  world.Step();  // the press
  ExpectPointer(true, true, false);
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 100.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 200.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);

  world.Step();  // first half of the drag: +20, -10 pixels
  ExpectPointer(false, true, false);
  // The axes are a tenth of the pixel movement: +20 reads as 2.0 and -10 as -1.0.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);

  world.Step();  // second half
  ExpectPointer(false, true, false);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 140.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 180.0f);

  world.Step();  // the release
  ExpectPointer(false, false, true);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);

  world.Step();
  ExpectPointer(false, false, false);
}

TEST_F(InputTest, MovingWithoutPressingMovesThePointerButNotTheAxes) {
  script->MoveTo({10, 10}).Then().MoveTo({60, 30});
  world.Step(2);
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 60.0f);
  // At the drag's scale this 50 pixel move would read 5.0. It reads 0 because no button is held.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
  ExpectPointer(false, false, false);
}

TEST_F(InputTest, DownAndUpInOneFrameBothShow) {
  script->Tap({50, 60});
  world.Step();
  // Held is the state at the end of the frame, and the button is up again by then; the two edges
  // are still reported.
  ExpectPointer(true, false, true);
  world.Step();
  ExpectPointer(false, false, false);
}

TEST_F(InputTest, ReleaseThenPressInOneFrameEndsHeldAgain) {
  script->Press({1, 1}).Then().Release().Press({5, 5});
  world.Step(2);
  // The button was held from the frame before, so this frame sees an up edge, then a down edge,
  // and ends held. With the tap's order, down then up, held would be false.
  ExpectPointer(true, true, true);
}

TEST_F(InputTest, ATouchDrivesThePrimaryPointerAndReportsItsPhases) {
  // Then(2) leaves one frame without any finger event between the move and the lift. That empty
  // frame is what turns the third step's phase into Stationary.
  script->TouchDown(0, {300, 400}).Then().TouchMove(0, {310, 420}).Then(2).TouchUp(0);

  world.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  ExpectPointer(true, true, false);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 400.0f);

  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is measured from the last position: (310 - 300, 420 - 400). The 20 pixels upward
  // also read as 2.0 on the pointer's axis.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, 20}));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 2.0f);

  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));

  world.Step();
  // A lifted finger stays in the list for the frame that reports Ended and is gone on the next
  // step, so game code has one frame to see it.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  ExpectPointer(false, false, true);

  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, OnlyTheFirstFingerDrivesThePointer) {
  // The two fingers are far apart so that a pointer driven by the second one would show at once,
  // as x = 500 instead of 10.
  script->TouchDown(0, {10, 10}).Then().TouchDown(1, {500, 500}).Then().TouchUp(1);
  world.Step(2);
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 10.0f);
  world.Step();
  ExpectPointer(false, true, false);  // the second finger's lift is not the pointer's
}

TEST_F(InputTest, ATapWithinOneFrameKeepsEveryTouchPhase) {
  // A touch has one phase per frame, so the Ended of a tap inside one frame is held back until the
  // next step. The pointer has separate flags and shows both edges at once, which is why the two
  // finish on different frames.
  script->TouchDown(3, {20, 30}).TouchUp(3);
  world.Step();
  ExpectPointer(true, false, true);
  // GetTouch takes a position in the list, not a finger id: finger 3 is the only touch and so sits
  // at index 0.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  world.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  ExpectPointer(false, false, false);  // the pointer already came up in the frame before
  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AMouseCannotTakeThePointerFromAFinger) {
  // All three mouse events land while finger 0 is down. The pointer shows no edge from them and
  // stays at the finger's x.
  script->TouchDown(0, {10, 10}).Then().Press({200, 200}).MoveTo({300, 300}).Release();
  world.Step(2);
  ExpectPointer(false, true, false);
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 10.0f);
}

TEST_F(InputTest, KeysGoDownStayHeldAndComeUp) {
  // The second Then() leaves a frame with no events, which shows that J stays held without being
  // pressed again. P goes down and up within the first frame, so it has both edges but is not
  // held.
  script->KeyDown(KeyCode::J).TypeKey(KeyCode::P).Then().Then().KeyUp(KeyCode::J);
  world.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::P));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::P));
  EXPECT_FALSE(Input::GetKey(KeyCode::P));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::J));
  EXPECT_TRUE(Input::GetKey(KeyCode::J));
  world.Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::J));
  EXPECT_TRUE(Input::GetKey(KeyCode::J));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::P));
  world.Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::J));
  EXPECT_FALSE(Input::GetKey(KeyCode::J));
}

TEST_F(InputTest, KeyAxesReadTheArrowsAndWasd) {
  script->KeyDown(KeyCode::RightArrow).KeyDown(KeyCode::S);
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);
  // The right arrow has not been released, so A's -1 is added to its +1 and the axis reads 0.
  script->KeyDown(KeyCode::A);
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, LosingFocusLetsGoOfEverythingHeld) {
  // A key, the mouse button and a finger are all down when the single ReleaseAll event arrives,
  // and that one event has to let go of all three.
  script->KeyDown(KeyCode::Q)
      .Press({5, 5})
      .TouchDown(1, {9, 9})
      .Then()
      .Push(engine::InputEvent{engine::InputEvent::Type::ReleaseAll, {}, 0, 0, KeyCode::None});
  world.Step(2);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Q));
  ExpectPointer(false, false, true);
  ASSERT_EQ(Input::touchCount(), 1);
  // Canceled, not Ended, so a lost focus can be told from a finger that was lifted.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, BadQueriesReadAsNothingAndSayWhy) {
  EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
  // The count is checked before GetTouch below, which logs a line of its own.
  EXPECT_EQ(engine::Log::Lines().size(), 1u);  // logged once per name
  EXPECT_TRUE(engine::Log::Contains("Input axis 'Jump' is not set up"));

  // An index out of range gives a placeholder touch with finger id -1, since 0 is a valid id.
  EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
  EXPECT_TRUE(engine::Log::Contains("Input.GetTouch: index 0 is out of range (0 touches"));
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

// This world has no input system added to it, so the queries must answer with their resting values
// instead of depending on one.
TEST(InputWithoutSystemTest, EverythingReadsUntouched) {
  testing_support::TestWorld world;
  world.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST(KeyCodeTest, NamesRoundTrip) {
  // Walks the values from 1 to kKeyCodeCount - 1, so the enum must stay without gaps and each key
  // needs a name of its own. Two keys sharing a name would fail for one of them.
  for (size_t i = 1; i < engine::kKeyCodeCount; ++i) {
    const auto key = static_cast<KeyCode>(i);
    EXPECT_EQ(engine::KeyCodeFromName(engine::KeyCodeName(key)), key) << i;
  }
  EXPECT_EQ(engine::KeyCodeFromName("Space"), KeyCode::Space);
  EXPECT_EQ(engine::KeyCodeFromName("NoSuchKey"), KeyCode::None);
}

}  // namespace
