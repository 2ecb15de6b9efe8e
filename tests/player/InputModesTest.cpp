/*
 * Checks the input modes of PlayerController, the on-screen joysticks and the drag rotation by
 * scripting touches and mouse moves frame by frame. Most tests pick a mode with Drive, queue input
 * and run the frames with Play, so the mode reads the input inside the world step. A mode's result
 * shows in the controller's fields, its static direction state, the log or the sounds requested.
 * Since the log and the requests add up over frames, tests that look at several cases clear them
 * in between.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/NullSoundBackend.h"
#include "platform/audio/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/InputModeTryout.h"
#include "player/Joystick.h"
#include "player/PlayerController.h"
#include "player/PlayerRotater.h"
#include "state/StaticChecks.h"
#include "support/TestWorld.h"

namespace {

using engine::Log;
using engine::Vector2;
using game::PlayerController;
using game::Swipe;

// A bare character with its PlayerController started, and the tryout component calling one
// input mode on it each frame, as a build that wires a mode in would.
class InputModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<engine::NullSoundBackend>();
    sound_ = backend.get();
    engine::SoundManager::SetCurrent(std::make_unique<engine::SoundManager>(std::move(backend)));
    character = world.Create("Player");
    player = character->AddComponent<PlayerController>();
    world.Step();
  }
  // The manager is set as a global, so it is removed here and cannot reach the next test.
  void TearDown() override { engine::SoundManager::SetCurrent(nullptr); }

  engine::ScriptedInputBackend& input() {
    return *engine::InputSystem::Current()->backendAs<engine::ScriptedInputBackend>();
  }
  void Drive(const char* mode) {
    world.Create("Tryout")->AddComponent<game::InputModeTryout>()->mode = mode;
  }
  // Runs the frames scripted so far.
  void Play() { world.Step(static_cast<int>(input().framesQueued())); }
  // A finger down at `from`, moved to `to` over `frames` frames, lifted in the frame after.
  void Stroke(int finger, Vector2 from, Vector2 to, int frames) {
    // With three frames and a delta of (300, 0) the moves land at 100, 200 and 300 px, the last
    // exactly on `to`. The closing Then ends the frame of the lift, so the stroke takes five
    // frames in all.
    input().TouchDown(finger, from);
    for (int i = 1; i <= frames; ++i)
      input().Then().TouchMove(finger, from + (to - from) * (static_cast<float>(i) / frames));
    input().Then().TouchUp(finger);
    input().Then();
  }
  int PuckSounds() const {
    int count = 0;
    for (const auto& request : sound_->Requests()) count += request.clip == "puck_release";
    return count;
  }
  // Compares whole lines, so "tap" is not found in "it's tap".
  bool Logged(const std::string& line) const {
    for (const std::string& l : Log::Lines())
      if (l == line) return true;
    return false;
  }

  testing_support::TestWorld world;
  engine::NullSoundBackend* sound_ = nullptr;
  engine::GameObject* character = nullptr;
  PlayerController* player = nullptr;
};

TEST_F(InputModesTest, EightWaySwipeReadsItsSectorWhenTheFingerLiftsAndNoneOnceItIsGone) {
  struct Case {
    Vector2 delta;
    Swipe expected;
  };
  // A swipe needs both length and angle. (0, 199) points straight up but is too short, while (250,
  // 250) is about 354 px long at 45 degrees and counts as a diagonal.
  const Case cases[] = {
      {{150, 0}, Swipe::None},  // shorter than 200 px
      {{0, 199}, Swipe::None},  // still short
      {{300, 0}, Swipe::Right},        {{-300, 0}, Swipe::Left},
      {{0, 300}, Swipe::Up},           {{0, -300}, Swipe::Down},
      {{250, 250}, Swipe::UpRight},    {{-250, 250}, Swipe::UpLeft},
      {{-250, -250}, Swipe::DownLeft}, {{250, -250}, Swipe::DownRight},
      {{300, 150}, Swipe::Right},  // 26.6 degrees: inside the straight window
      {{150, 300}, Swipe::Up},     // 63.4 degrees
  };
  Drive("swipe8");
  const Vector2 start{270, 480};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "swipe by " << c.delta.x << ", " << c.delta.y);
    // A leftover direction makes the short swipes prove that None is written on the lift and not
    // just left in place.
    PlayerController::swipeDirection = Swipe::Up;
    Stroke(0, start, start + c.delta, 3);
    world.Step(5);  // down, three moves, up
    EXPECT_EQ(PlayerController::swipeDirection, c.expected);
    EXPECT_EQ(player->firstPressPos1, start);
    // A direction lasts for the frame of the lift alone; the next frame without touches resets it.
    world.Step();  // every finger is off the screen
    EXPECT_EQ(PlayerController::swipeDirection, Swipe::None);
  }
}

TEST_F(InputModesTest, AHeldTouchLeavesTheSwipeDirectionAsItWas) {
  Drive("swipe8");
  PlayerController::swipeDirection = Swipe::DownLeft;
  input().TouchDown(0, {100, 100}).Then(3).TouchMove(0, {400, 100}).Then(3);
  Play();
  EXPECT_EQ(PlayerController::swipeDirection, Swipe::DownLeft);
}

TEST_F(InputModesTest, StillTapsCountUpToTheThresholdAndMovedOnesUpToFifteenHundredths) {
  struct Case {
    int framesHeld;  // 1/60 s each
    bool moved;
    bool tap;
  };
  // Both limits are inclusive: 12 / 60 is 0.2 s for a still finger and 9 / 60 is 0.15 s for a
  // moved one. One frame more is no longer a tap.
  const Case cases[] = {
      {12, false, true},   // exactly 0.2 s
      {13, false, false},  // 0.2167 s
      {9, true, true},     // exactly 0.15 s
      {10, true, false},   // 0.1667 s, though still a tap if it had not moved
  };
  Drive("tap-or-drag");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.framesHeld << " frames, moved " << c.moved);
    sound_->ClearRequests();
    input().TouchDown(3, {200, 200});
    // Both branches keep the finger down equally long: for 9 frames the moved one waits 8, moves,
    // then waits 1.
    if (c.moved)  // moves in its last frame down
      input().Then(c.framesHeld - 1).TouchMove(3, {205, 203}).Then();
    else
      input().Then(c.framesHeld);
    input().TouchUp(3).Then();
    Play();
    EXPECT_EQ(PuckSounds(), c.tap ? 1 : 0);
  }
}

TEST_F(InputModesTest, FingerIdsBeyondTheTrackedTenAreLeftOut) {
  Drive("tap-or-drag");
  // Ids 0 to 9 are tracked. Both fingers make the same one-frame tap, so a second sound could only
  // come from finger 10.
  input().TouchDown(10, {100, 100}).TouchDown(2, {300, 300}).Then().TouchUp(10).TouchUp(2);
  input().Then();
  Play();
  EXPECT_EQ(PuckSounds(), 1) << "finger 2 taps; finger 10 is not counted";
}

TEST_F(InputModesTest, LoggerClearsTheDirectionsForAnyTouchCountButOneAndTellsTapFromDrag) {
  Drive("swipe-and-tap");
  PlayerController::DirectionSetter("left");
  input().TouchDown(0, {100, 100}).TouchDown(1, {400, 100});
  Play();
  EXPECT_FALSE(PlayerController::left || PlayerController::right || PlayerController::up ||
               PlayerController::down);
  input().TouchUp(0).TouchUp(1).Then();
  Play();
  Log::Clear();
  // Half the screen height is the drag distance.
  const float drag = player->dragDistance;
  EXPECT_FLOAT_EQ(drag, engine::Screen::height() * 0.5f);
  // One pixel past the distance, straight up, is enough for a drag; the frames without movement
  // supply the "stationary" line.
  input().TouchDown(0, {50, 100}).Then(2).TouchMove(0, {50, 100 + drag + 1}).Then().TouchUp(0);
  input().Then();
  Play();
  for (const char* line : {"began", "stationary", "move", "drag"})
    EXPECT_TRUE(Logged(line)) << line;

  Log::Clear();
  // Moves sideways by exactly dragDistance, which still counts as a tap because the limit must be
  // exceeded.
  input().TouchDown(0, {50, 100}).Then().TouchMove(0, {50 + drag, 100}).Then().TouchUp(0).Then();
  Play();
  EXPECT_TRUE(Logged("tap")) << "a move of exactly the drag distance is no drag";
  EXPECT_FALSE(Logged("drag"));
}

TEST_F(InputModesTest, FourWaySwipeHasWindowsFromMinusEightTenthsToTwoTenths) {
  struct Case {
    Vector2 delta;
    bool tap;  // logged "it's tap": in none of the four directions
  };
  // The delta is normalised and the minor axis must lie between -0.8 and 0.2. (-150, 260) gives
  // about (-0.5, 0.87), so it passes as up; (150, 260) gives 0.5 on x and 0.87 on y, which fits
  // neither up nor right.
  const Case cases[] = {
      {{0, 300}, false},  {{300, 0}, false},    {{0, -300}, false},
      {{-300, 0}, false}, {{-150, 260}, false},  // up and to the left: x -0.5 is inside the up
                                                 // window
      {{150, 260}, true},  // up and to the right: x 0.5 is outside every window
      {{260, 150}, true},  // right and up: y 0.5 likewise
      {{0, 0}, true},      // a touch that did not move
  };
  Drive("swipe4");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "swipe by " << c.delta.x << ", " << c.delta.y);
    Log::Clear();
    Stroke(0, {270, 480}, Vector2{270, 480} + c.delta, 2);
    Play();
    EXPECT_EQ(Logged("it's tap"), c.tap);
  }
  EXPECT_EQ(player->secondPressPos, (Vector2{270, 480}));
}

TEST_F(InputModesTest, MouseSwipeKeepsItsEndsAndTheNormalisedDirection) {
  Drive("mouse-swipe");
  // The move is (30, 40), 50 px long, which normalises to (0.6, 0.8).
  input().Press({100, 100}).Then().MoveTo({130, 140}).Then().Release().Then();
  Play();
  EXPECT_EQ(player->firstPressPos, (Vector2{100, 100}));
  EXPECT_EQ(player->secondPressPos, (Vector2{130, 140}));
  EXPECT_FLOAT_EQ(player->currentSwipe.x, 0.6f);
  EXPECT_FLOAT_EQ(player->currentSwipe.y, 0.8f);
}

TEST_F(InputModesTest, DirectionSetterSetsOnlyTheNamedFlag) {
  struct Case {
    const char* name;
    bool left, right, up, down;
  };
  const Case cases[] = {{"left", true, false, false, false}, {"right", false, true, false, false},
                        {"up", false, false, true, false},   {"down", false, false, false, true},
                        {"tap", false, false, false, false}, {"Left", false, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With up already set, each case also shows that the other flags are cleared. An unknown name,
    // such as "tap" or the capitalised "Left", leaves all four false.
    PlayerController::DirectionSetter("up");
    PlayerController::DirectionSetter(c.name);
    EXPECT_EQ(PlayerController::left, c.left);
    EXPECT_EQ(PlayerController::right, c.right);
    EXPECT_EQ(PlayerController::up, c.up);
    EXPECT_EQ(PlayerController::down, c.down);
  }
}

TEST_F(InputModesTest, EachLevelStartClearsTheDirectionFlags) {
  PlayerController::DirectionSetter("left");
  // The flags are static and outlive the destroyed character, so it is the start of the new
  // controller that has to reset them.
  engine::Destroy(character);
  world.Create("Player")->AddComponent<PlayerController>();
  world.Step();
  EXPECT_FALSE(PlayerController::left);
}

TEST_F(InputModesTest, DragFollowsThePointersWorldXOnly) {
  engine::GameObject* eye = world.Create("Touch Camera");
  eye->transform()->SetPosition({0, 0, -10});
  player->touchInputCamera = eye->AddComponent<engine::Camera>();
  character->transform()->SetPosition({0, 2, 5});
  Drive("drag");
  const float right = static_cast<float>(engine::Screen::width());
  input().Press({right, 480});
  Play();
  world.Step(120);
  const engine::Vector3 at = character->transform()->position();
  // The third component is the depth, ten units in front of the camera, which at z -10 means the
  // plane z = 0 and not the character's own z of 5.
  const engine::Vector3 under = player->touchInputCamera->ScreenToWorldPoint({right, 480, 10});
  EXPECT_NEAR(at.x, under.x, 0.01f);
  EXPECT_GT(at.x, 1.0f);
  EXPECT_FLOAT_EQ(at.y, 2.0f);
  EXPECT_FLOAT_EQ(at.z, 5.0f);
  input().Release();
  Play();
  player->transform()->SetPosition({0, 2, 5});
  world.Step(10);
  EXPECT_FLOAT_EQ(character->transform()->position().x, 0.0f) << "no pointer held, no drag";
}

TEST_F(InputModesTest, ReadOnlyModesReportWhatTheyReadAndChangeNothing) {
  const float width = static_cast<float>(engine::Screen::width());
  input().TouchDown(0, {width * 0.25f, 300});
  Play();
  EXPECT_EQ(player->LeftAndRightSideTapWithTouch(), game::ScreenSide::Left);
  // The scripted touch also drives the mouse, so both readings agree.
  EXPECT_EQ(player->LeftAndRightSideTapWithMouse(), game::ScreenSide::Left);
  input().TouchMove(0, {width * 0.75f, 320});
  Play();
  EXPECT_FLOAT_EQ(player->DragOrMoveWithTouchAxisFunc(), width * 0.5f);
  EXPECT_FLOAT_EQ(player->DragOrMoveWithMouseAxisFunc(), 2.0f);  // 20 px up, times 0.1
  // The side is reported only for a touch that has just begun; this one has merely moved.
  EXPECT_EQ(player->LeftAndRightSideTapWithTouch(), game::ScreenSide::None) << "no new touch";
  EXPECT_EQ(player->VirtualJoystickInputsFunc(), Vector2{}) << "no joystick";
  EXPECT_EQ(character->transform()->position(), engine::Vector3{});
}

// A joystick 200 px across, centred at (270, 300) on a 1:1 canvas.
class JoystickTest : public InputModesTest {
 protected:
  template <typename T>
  T* Make() {
    engine::GameObject* canvas = world.Create("Canvas");
    auto* ui = canvas->AddComponent<engine::Canvas>();
    // Matching the screen size makes one canvas unit one pixel, so tests can press at canvas
    // positions.
    ui->referenceResolution = {static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height())};
    auto* area = static_cast<engine::RectTransform*>(
        engine::CreateUiObject("Area", canvas->transform())->transform());
    // Covers the lower half of the screen, which is the area that listens for presses.
    area->Place({0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {}, {});
    auto* back = static_cast<engine::RectTransform*>(
        engine::CreateUiObject("Background", area->transform())->transform());
    back->Place({0, 0}, {0, 0}, {0.5f, 0.5f}, {270, 300}, {200, 200});
    auto* knob = static_cast<engine::RectTransform*>(
        engine::CreateUiObject("Handle", back->transform())->transform());
    T* joystick = area->gameObject()->template AddComponent<T>();
    joystick->background = back;
    joystick->handle = knob;
    // Both parts are assigned before this first step, in which the joystick starts and can already
    // use them.
    world.Step();
    return joystick;
  }
};

TEST_F(JoystickTest, FixedJoystickGivesTheHandlesOffsetOverItsReachAndCentresOnRelease) {
  auto* stick = Make<game::FixedJoystick>();
  // The background covers x 170 to 370 and y 200 to 400, so this press is inside the area but
  // misses it.
  input().Press({400, 100});  // off the background
  Play();
  EXPECT_FALSE(stick->held());

  // The offset counts from the centre at 270, not from the press at 280: (320 - 270) / 100 is 0.5.
  input().Release().Then().Press({280, 300}).Then().MoveTo({320, 300});
  Play();
  EXPECT_TRUE(stick->held());
  EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
  EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-4f);
  EXPECT_NEAR(stick->handle->position().x, 320.0f, 0.01f);

  // 600 px up is cut to the reach of 100, so the handle stops at y 400 and the value at 1.
  input().MoveTo({270, 900});  // far above: clamped to the rim
  Play();
  EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);
  EXPECT_NEAR(stick->handle->position().y, 400.0f, 0.01f);

  input().Release();
  Play();
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(stick->Direction(), Vector2{});
  EXPECT_NEAR(stick->handle->position().y, 300.0f, 0.01f);
}

TEST_F(JoystickTest, FloatingJoystickComesToThePressAndFeedsTheJoystickMode) {
  auto* stick = Make<game::FloatingJoystick>();
  player->virtualJoystick = stick;
  EXPECT_FALSE(stick->background->gameObject()->activeSelf()) << "hidden until pressed";
  // The background centres itself on the press at y 150; moving 50 px down over a reach of 100
  // gives -0.5.
  input().Press({100, 150}).Then().MoveTo({100, 100});
  Play();
  EXPECT_TRUE(stick->background->gameObject()->activeSelf());
  EXPECT_NEAR(stick->background->position().x, 100.0f, 0.01f);
  EXPECT_NEAR(player->VirtualJoystickInputsFunc().y, -0.5f, 1e-4f);

  input().Release().Then().Press({100, 700});  // above the touch area
  Play();
  EXPECT_FALSE(stick->held());
  EXPECT_FALSE(stick->background->gameObject()->activeSelf());
}

TEST_F(InputModesTest, RotaterTurnsOnlyWhileItsObjectIsDraggedWithControl) {
  engine::GameObject* eye = world.Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->AddComponent<engine::Camera>();
  eye->transform()->SetPosition({0, 0, -10});
  character->AddComponent<engine::BoxCollider>();
  auto* rotater = character->AddComponent<game::PlayerRotater>();
  world.Step();
  const Vector2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
  // Returns the total turn, not that of this drag. The first two drags leave it at zero, so the
  // third reading is its own: 300 / 60 = 5 degrees.
  auto drag = [&](Vector2 from) {
    input().Press(from).DragTo(from + Vector2{60, 0}, 6).Then().Release().Then();
    Play();
    return character->transform()->eulerAngles().y;
  };

  game::StaticChecks::canManualControl = false;
  EXPECT_NEAR(drag(centre), 0.0f, 1e-3f) << "no control, no turn";
  game::StaticChecks::canManualControl = true;
  EXPECT_NEAR(drag({20, 20}), 0.0f, 1e-3f) << "pressed beside the object";
  // 60 px of "Mouse X" (6 units) at 50 degrees a second per unit over 1/60 s frames.
  EXPECT_NEAR(drag(centre), 6.0f * 50.0f / 60.0f, 0.01f);
  EXPECT_FALSE(rotater->dragging());
}

}  // namespace
