// The touch and mouse input modes of PlayerController: swipes in four or eight directions, a
// tap-or-drag detector, a sideways drag, a swipe-and-tap logger, side taps, pointer axes and a
// virtual joystick. None is called by the game's own frame step.

#include "player/InputModes.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "player/PlayerController.h"
#include "services/SoundsAndSfxHandler.h"
#include "session/LevelHost.h"

namespace game {

// The switch handles each enumerator; the return after it serves a value cast from outside the
// enum. The views refer to literals and stay valid.
std::string_view SwipeName(Swipe swipe) {
  switch (swipe) {
    case Swipe::Up:
      return "Up";
    case Swipe::Down:
      return "Down";
    case Swipe::Left:
      return "Left";
    case Swipe::Right:
      return "Right";
    case Swipe::None:
      return "None";
    case Swipe::UpLeft:
      return "UpLeft";
    case Swipe::UpRight:
      return "UpRight";
    case Swipe::DownLeft:
      return "DownLeft";
    case Swipe::DownRight:
      return "DownRight";
  }
  return "None";
}

namespace input_modes {

// The straight directions are tested before the diagonals, so the window wins over the quadrant.
// With t = 0.5, (0.3, 0.95) lies within the x window and reads Up, while (0.71, 0.71) lies in
// neither window and reads UpRight. With t above about 0.71 that diagonal falls in both windows
// and reads Up, as vertical comes first. A zero vector passes no test and returns keep.
Swipe EightWaySwipe(engine::Vector2 d, float t, Swipe keep) {
  const bool acrossX = -t < d.x && d.x < t;
  const bool acrossY = -t < d.y && d.y < t;
  if (d.y > 0 && acrossX) return Swipe::Up;
  if (d.y < 0 && acrossX) return Swipe::Down;
  if (d.x < 0 && acrossY) return Swipe::Left;
  if (d.x > 0 && acrossY) return Swipe::Right;
  if (d.y > 0 && d.x < 0) return Swipe::UpLeft;
  if (d.y > 0 && d.x > 0) return Swipe::UpRight;
  if (d.y < 0 && d.x < 0) return Swipe::DownLeft;
  if (d.y < 0 && d.x > 0) return Swipe::DownRight;
  return keep;
}

// The windows are not symmetric, so diagonals differ: (0.71, 0.71) is in neither window and gives
// None, while (-0.71, 0.71) is in the x window and gives Up. Vertical is tested first, so (-0.71,
// -0.71), which is in both, gives Down.
Swipe FourWaySwipe(engine::Vector2 d) {
  const bool acrossX = -0.8f < d.x && d.x < 0.2f;
  const bool acrossY = -0.8f < d.y && d.y < 0.2f;
  if (d.y > 0 && acrossX) return Swipe::Up;
  if (d.y < 0 && acrossX) return Swipe::Down;
  if (d.x < 0 && acrossY) return Swipe::Left;
  if (d.x > 0 && acrossY) return Swipe::Right;
  return Swipe::None;
}

bool IsTap(float duration, bool moved, float stillThreshold) {
  return duration <= (moved ? kMovedTapTime : stillThreshold) + kTapTimeSlack;
}

// The axes are compared separately, not as a length: with a dragDistance of 100, a move of (80,
// 80) is no drag although it is about 113 long. A move of exactly the distance is no drag either.
bool IsDrag(const engine::Vector3& first, const engine::Vector3& last, float dragDistance) {
  return std::fabs(last.x - first.x) > dragDistance || std::fabs(last.y - first.y) > dragDistance;
}

// The exact middle counts as right: on a width of 1080, x = 539 is Left and x = 540 is Right.
ScreenSide SideOf(float x, float screenWidth) {
  return x < screenWidth * 0.5f ? ScreenSide::Left : ScreenSide::Right;
}

}  // namespace input_modes

namespace {

engine::Vector3 At(engine::Vector2 pixel) {
  return {pixel.x, pixel.y, 0.0f};
}

engine::Vector2 PointerXY() {
  const engine::Vector3 at = engine::Input::mousePosition();
  return {at.x, at.y};
}

}  // namespace

// Brings the modes' state back to its starting point. The camera reference is cleared before the
// lookup, so with no level or no camera holder it stays empty instead of keeping an earlier one,
// and DragWithTouchAndMouseFunc then does nothing.
void PlayerController::ResetInputModes() {
  left = right = up = down = false;
  touchInputCamera.reset();
  if (const LevelHost* level = LevelHost::Current())
    if (const engine::GameObject* holder = level->TouchInputCamera())
      touchInputCamera = holder->GetComponent<engine::Camera>();
  // Half the screen height, so 960 pixels on a height of 1920. It is measured only here; a later
  // change of screen size does not alter it until the next reset.
  dragDistance = static_cast<float>(engine::Screen::height()) * 50.0f / 100.0f;
  timeTouchBegan.fill(0.0f);
  touchDidMove.fill(false);
}

// Works across frames: the start point is stored when the touch begins and the direction is worked
// out when it ends. The result lasts until a frame without touches sets it back to None, so
// readers must look at it in between.
void PlayerController::Swipe_With_Touch_8_DirectionsFunc() {
  if (engine::Input::touchCount() == 0) {
    swipeDirection = Swipe::None;
    return;
  }
  const engine::Touch touch = engine::Input::GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began) firstPressPos1 = touch.position;
  if (touch.phase != engine::TouchPhase::Ended) return;
  secondPressPos1 = touch.position;
  currentSwipe1 = secondPressPos1 - firstPressPos1;
  // The length is checked in pixels before normalising, which would discard it; otherwise a tap
  // with a slight wobble would read as a swipe.
  if (currentSwipe1.magnitude() < minSwipeLength) {
    swipeDirection = Swipe::None;
    return;
  }
  // The previous direction is passed as the fallback for a swipe that matches no rule.
  swipeDirection =
      input_modes::EightWaySwipe(currentSwipe1.normalized(), tweakFactor, swipeDirection);
}

// Finger ids outside 0 to 9 have no entry in the two arrays: their touches are left out.
void PlayerController::DetectTapOrDragFunc() {
  const float now = engine::Time::time();
  for (int n = 0; n < engine::Input::touchCount(); ++n) {
    const engine::Touch touch = engine::Input::GetTouch(n);
    if (touch.fingerId < 0 || touch.fingerId >= input_modes::kTrackedFingers) continue;
    // State is kept by finger id rather than by the loop index, since a touch's place in the list
    // can change when another finger lifts.
    const auto i = static_cast<std::size_t>(touch.fingerId);
    if (touch.phase == engine::TouchPhase::Began) {
      timeTouchBegan[i] = now;
      touchDidMove[i] = false;
    }
    if (touch.phase == engine::TouchPhase::Moved) touchDidMove[i] = true;
    // The times are compared in the frame of the lift, using the start time stored when this
    // finger went down.
    if (touch.phase == engine::TouchPhase::Ended &&
        input_modes::IsTap(now - timeTouchBegan[i], touchDidMove[i], tapTimeThreshold))
      SoundsAndSfxHandler::PuckReleaseSFXPlay();
  }
}

void PlayerController::DragWithTouchAndMouseFunc() {
  const engine::Camera* camera = touchInputCamera.get();
  if (!camera || !engine::Input::GetMouseButton(0)) return;
  const engine::Vector2 pointer = PointerXY();
  const engine::Vector3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, 10.0f});
  engine::Transform* self = transform();
  const engine::Vector3 at = self->position();
  // Only x moves; y and z are passed through unchanged. The step is a fraction of the remaining
  // gap: at a speed of 5 and a frame of 0.02 s, a tenth of the way, so the character slows as it
  // nears the pointer.
  self->SetPosition(engine::Vector3::Lerp(at, {world.x, at.y, at.z},
                                          moveLeftRightSpeed * engine::Time::deltaTime()));
}

void PlayerController::SwipeAndTapWithTouch() {
  if (engine::Input::touchCount() != 1) {
    // "tap" is none of the four direction names, so this clears all four flags. It happens in each
    // frame that has no touch or more than one.
    DirectionSetter("tap");
    return;
  }
  const engine::Touch touch = engine::Input::GetTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      fp = lp = At(touch.position);
      engine::Log::Write("began");
      break;
    case engine::TouchPhase::Stationary:
      // A resting finger moves the start point, so the drag is measured from the last rest and not
      // from the first contact. A touch that begins at x = 100, rests at 400 and lifts at 450
      // counts as 50 across, not 350.
      fp = At(touch.position);
      engine::Log::Write("stationary");
      break;
    case engine::TouchPhase::Moved:
      lp = At(touch.position);
      engine::Log::Write("move");
      break;
    case engine::TouchPhase::Ended:
      lp = At(touch.position);
      engine::Log::Write(input_modes::IsDrag(fp, lp, dragDistance) ? "drag" : "tap");
      break;
    case engine::TouchPhase::Canceled:
      break;
  }
}

// With no touch there is nothing to read (the first touch does not exist).
void PlayerController::SwipeWithTouch() {
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began) firstPressPos = touch.position;
  if (touch.phase != engine::TouchPhase::Ended) return;
  secondPressPos = touch.position;
  // Only the direction is kept, so there is no minimum length: a move of a few pixels is judged
  // like a long one.
  currentSwipe = (secondPressPos - firstPressPos).normalized();
  // A swipe in one of the four directions steers nothing yet.
  if (input_modes::FourWaySwipe(currentSwipe) == Swipe::None) engine::Log::Write("it's tap");
}

// Shares its three fields with SwipeWithTouch, so running both in one frame would mix their
// points. The press is handled before the release, so that both falling in one frame measure from
// that frame's pointer position.
void PlayerController::SwipeWithMouse() {
  if (engine::Input::GetMouseButtonDown(0)) firstPressPos = PointerXY();
  if (engine::Input::GetMouseButtonUp(0)) {
    secondPressPos = PointerXY();
    currentSwipe = (secondPressPos - firstPressPos).normalized();
  }
}

// At most one flag is set afterwards; a name outside the four clears them all.
void PlayerController::DirectionSetter(const std::string& name) {
  right = name == "right";
  left = name == "left";
  up = name == "up";
  down = name == "down";
}

// The first touch in the list that began this frame decides, and further ones in the same frame
// are ignored. Touches already down give nothing, so a held finger is reported once.
ScreenSide PlayerController::LeftAndRightSideTapWithTouch() const {
  for (int n = 0; n < engine::Input::touchCount(); ++n) {
    const engine::Touch touch = engine::Input::GetTouch(n);
    if (touch.phase == engine::TouchPhase::Began)
      return input_modes::SideOf(touch.position.x, static_cast<float>(engine::Screen::width()));
  }
  return ScreenSide::None;
}

ScreenSide PlayerController::LeftAndRightSideTapWithMouse() const {
  if (!engine::Input::GetMouseButtonDown(0)) return ScreenSide::None;
  return input_modes::SideOf(PointerXY().x, static_cast<float>(engine::Screen::width()));
}

// Gives the pixels moved since the touch's last change, not a rate, so a caller must not scale it
// by frame time as if it were a speed.
float PlayerController::DragOrMoveWithTouchAxisFunc() const {
  if (engine::Input::touchCount() == 0) return 0.0f;
  const engine::Touch touch = engine::Input::GetTouch(0);
  return touch.phase == engine::TouchPhase::Moved ? touch.deltaPosition.x : 0.0f;
}

float PlayerController::DragOrMoveWithMouseAxisFunc() const {
  return engine::Input::GetMouseButton(0) ? engine::Input::GetAxis("Mouse Y") : 0.0f;
}

// Without a joystick the axis reads zero, the same as one at rest, so callers cannot tell the two
// apart.
engine::Vector2 PlayerController::VirtualJoystickInputsFunc() const {
  const FloatingJoystick* joystick = virtualJoystick.get();
  return joystick ? joystick->Direction() : engine::Vector2{};
}

}  // namespace game
