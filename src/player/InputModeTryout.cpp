/*
 * Runs one named input mode per frame on the current player and turns its results into overlay
 * text. Update rebuilds the lines, finds the player and passes it to Run, which picks the branch
 * by mode name; OnGUI then draws whatever lines are stored. Many results exist for a single frame,
 * such as a lift or a press, so lastWord_, lastSide_ and taps_ carry them over to later frames.
 * The joystick branches also build their own canvas on first use and reuse it afterwards.
 */
#include "player/InputModeTryout.h"

#include <algorithm>
#include <cstdio>

#include "level/PauseMenu.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "player/PlayerRotater.h"

namespace game {

namespace {

// The buffer holds 159 characters plus the terminator, and snprintf cuts anything longer. Floats
// are cast to double by the callers to match the %f conversions explicitly.
std::string Format(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string Xy(engine::Vector2 v) {
  return Format("(%.0f, %.0f)", static_cast<double>(v.x), static_cast<double>(v.y));
}

std::string Dir(engine::Vector2 v) {
  return Format("(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
}

std::string_view SideName(ScreenSide side) {
  return side == ScreenSide::Left ? "left" : side == ScreenSide::Right ? "right" : "-";
}

engine::RectTransform* UiElement(const char* name, engine::Transform* parent, engine::Vector2 size,
                                 engine::Color color) {
  engine::GameObject* object = engine::CreateUiObject(name, parent);
  auto* rect = static_cast<engine::RectTransform*>(object->transform());
  rect->sizeDelta = size;
  auto* image = object->AddComponent<engine::Image>();
  image->sprite = engine::Sprite::Circle();
  image->color = color;
  image->raycastTarget = false;
  return rect;
}

}  // namespace

// Built on the first call and kept for the rest of the run. The views point at string literals, so
// callers may hold on to them. A name added here also needs a branch in Run, otherwise IsMode
// accepts it and the overlay shows nothing but the mode line.
const std::vector<InputModeTryout::ModeInfo>& InputModeTryout::Modes() {
  static const std::vector<ModeInfo> modes = {
      {"swipe8", "eight-way swipe with the first touch"},
      {"tap-or-drag", "taps of every finger, heard as the puck sound"},
      {"drag", "the character follows the pointer sideways"},
      {"swipe-and-tap", "one touch logged as began, stationary, move, tap or drag"},
      {"swipe4", "four-way swipe with the first touch"},
      {"mouse-swipe", "swipe of pointer button 0"},
      {"side-tap", "which half of the screen a touch lands on"},
      {"side-tap-mouse", "which half of the screen the pointer goes down on"},
      {"touch-axis", "the first touch's sideways movement"},
      {"mouse-axis", "the vertical pointer axis while pressed"},
      {"joystick", "a floating joystick in the lower half of the screen"},
      {"fixed-joystick", "a joystick fixed at the bottom of the screen"},
      {"rotate", "drag the character to turn it (needs control: add --play)"},
  };
  return modes;
}

bool InputModeTryout::IsMode(std::string_view name) {
  for (const ModeInfo& info : Modes())
    if (info.name == name) return true;
  return false;
}

// The player is looked up again each frame rather than stored, so a character replaced by a level
// load is picked up without further work. While there is none, the overlay says so and no mode
// runs.
void InputModeTryout::Update() {
  lines_.clear();
  lines_.push_back("input mode: " + mode);
  PlayerController* player = PlayerController::_instance();
  if (!player) {
    lines_.push_back("waiting for the player character");
    return;
  }
  Run(*player);
}

// Builds the joystick the mode wants, once: a canvas kept with this object across loads.
Joystick* InputModeTryout::EnsureJoystick(PlayerController& player) {
  // A joystick built earlier outlives the player it was built for, so the reference is handed over
  // on each call; a new PlayerController would otherwise lack it. The cast yields null for a fixed
  // joystick, which virtualJoystick cannot hold.
  if (Joystick* existing = joystick_.get()) {
    if (auto* floating = dynamic_cast<FloatingJoystick*>(existing))
      player.virtualJoystick = floating;
    return existing;
  }
  engine::GameObject* canvas = engine::GameObject::Create("Tryout Canvas", gameObject()->scene());
  // Parenting the canvas to this object ties the joystick's lifetime to it instead of to the
  // level's objects.
  canvas->transform()->SetParent(transform(), false);
  canvas->AddComponent<engine::Canvas>()->sortingOrder = 100;
  auto* area = static_cast<engine::RectTransform*>(
      engine::CreateUiObject("Joystick", canvas->transform())->transform());
  // The mode decides the joystick only at this point. Once joystick_ is set, the early return
  // above hands back the same one even if the mode string changes.
  const bool floating = mode == "joystick";
  if (floating)  // presses anywhere in the lower half of the screen
    area->Place({0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {}, {});
  else  // a fixed spot near the bottom
    area->Place({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 320}, {0, 0});
  engine::RectTransform* background =
      UiElement("Background", area->transform(), {360, 360}, {1, 1, 1, 0.35f});
  // The knob is a child of the background, so it moves along when a floating joystick brings the
  // background to the finger.
  engine::RectTransform* knob =
      UiElement("Handle", background->transform(), {150, 150}, {1, 1, 1, 0.85f});
  Joystick* joystick = nullptr;
  if (floating)
    joystick = area->gameObject()->AddComponent<FloatingJoystick>();
  else
    joystick = area->gameObject()->AddComponent<FixedJoystick>();
  joystick->background = background;
  joystick->handle = knob;
  joystick_ = joystick;
  if (auto* made = dynamic_cast<FloatingJoystick*>(joystick)) player.virtualJoystick = made;
  return joystick;
}

// Each branch calls its mode first and reads the player's fields afterwards, so the lines show
// this frame's result. A mode name that matches no branch adds no lines.
void InputModeTryout::Run(PlayerController& player) {
  // The log's length and last line are noted before the mode runs, because the logging modes
  // return nothing and can be observed only through what they write.
  const size_t logged = engine::Log::Lines().size();
  const std::string before = logged ? engine::Log::Lines().back() : std::string();
  // Takes the newest log line as the mode's word if the log changed since the snapshot. Comparing
  // the text as well as the length catches a new, different line even when the length is the same.
  // Call it directly after the mode, before anything else can log.
  const auto heard = [&] {
    const auto& log = engine::Log::Lines();
    if (!log.empty() && (log.size() != logged || log.back() != before)) lastWord_ = log.back();
  };

  if (mode == "swipe8") {
    player.Swipe_With_Touch_8_DirectionsFunc();
    // The direction reads for the one frame the finger lifts in; the overlay keeps it.
    if (engine::Input::touchCount() > 0 &&
        engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended)
      lastWord_ = SwipeName(PlayerController::swipeDirection);
    lines_.push_back("swipeDirection: " + std::string(SwipeName(PlayerController::swipeDirection)));
    lines_.push_back("from " + Xy(player.firstPressPos1) + " to " + Xy(player.secondPressPos1));
    lines_.push_back(Format("length %.0f (shortest %.0f)",
                            static_cast<double>(player.currentSwipe1.magnitude()),
                            static_cast<double>(player.minSwipeLength)));
    lines_.push_back("at the last lift: " + lastWord_);
  } else if (mode == "tap-or-drag") {
    player.DetectTapOrDragFunc();
    const float now = engine::Time::time();
    // DetectTapOrDragFunc answers only with a sound, so its tap test is repeated here to count
    // taps. It has to run after that call, which brings the start times and moved flags up to date
    // for this frame. The finger id check keeps the array index within 0 to 9.
    for (int n = 0; n < engine::Input::touchCount(); ++n) {
      const engine::Touch touch = engine::Input::GetTouch(n);
      if (touch.phase != engine::TouchPhase::Ended || touch.fingerId < 0 ||
          touch.fingerId >= input_modes::kTrackedFingers)
        continue;
      const auto i = static_cast<size_t>(touch.fingerId);
      // With a tapTimeThreshold of 0.3, a still touch lifted after 0.25 s adds one, while a touch
      // that moved for 0.25 s exceeds the 0.15 s limit and adds none.
      if (input_modes::IsTap(now - player.timeTouchBegan[i], player.touchDidMove[i],
                             player.tapTimeThreshold))
        ++taps_;
    }
    lines_.push_back(Format("touches %d, taps heard %d", engine::Input::touchCount(), taps_));
  } else if (mode == "drag") {
    player.DragWithTouchAndMouseFunc();
    lines_.push_back(
        Format("character x %.2f", static_cast<double>(player.transform()->position().x)));
    if (!player.touchInputCamera) lines_.push_back("no touch-input camera in this scene");
  } else if (mode == "swipe-and-tap") {
    player.SwipeAndTapWithTouch();
    heard();
    lines_.push_back("logged: " + lastWord_);
    lines_.push_back("fp " + Xy({player.fp.x, player.fp.y}) + "  lp " +
                     Xy({player.lp.x, player.lp.y}));
    lines_.push_back(Format("left %d right %d up %d down %d", PlayerController::left,
                            PlayerController::right, PlayerController::up, PlayerController::down));
  } else if (mode == "swipe4") {
    player.SwipeWithTouch();
    heard();
    lines_.push_back("from " + Xy(player.firstPressPos) + " to " + Xy(player.secondPressPos));
    // currentSwipe changes only on a lift, so the direction worked out here stays on the overlay
    // until the next swipe ends.
    lines_.push_back("currentSwipe " + Dir(player.currentSwipe) + " reads " +
                     std::string(SwipeName(input_modes::FourWaySwipe(player.currentSwipe))));
    lines_.push_back("logged: " + lastWord_);
  } else if (mode == "mouse-swipe") {
    player.SwipeWithMouse();
    lines_.push_back("from " + Xy(player.firstPressPos) + " to " + Xy(player.secondPressPos));
    lines_.push_back("currentSwipe " + Dir(player.currentSwipe));
  } else if (mode == "side-tap" || mode == "side-tap-mouse") {
    const ScreenSide side = mode == "side-tap" ? player.LeftAndRightSideTapWithTouch()
                                               : player.LeftAndRightSideTapWithMouse();
    // A side is reported only in the frame the press begins; None in the frames after it must not
    // wipe the last answer.
    if (side != ScreenSide::None) lastSide_ = SideName(side);
    lines_.push_back("last side: " + lastSide_);
  } else if (mode == "touch-axis") {
    lines_.push_back(
        Format("sideways %.1f px", static_cast<double>(player.DragOrMoveWithTouchAxisFunc())));
  } else if (mode == "mouse-axis") {
    lines_.push_back(
        Format("vertical axis %.2f", static_cast<double>(player.DragOrMoveWithMouseAxisFunc())));
  } else if (mode == "joystick" || mode == "fixed-joystick") {
    // This must come before the axis is read: it creates the joystick and sets the player's
    // virtualJoystick, without which VirtualJoystickInputsFunc gives zero.
    Joystick* joystick = EnsureJoystick(player);
    // The floating joystick is read through the player, which exercises the player's own mode; the
    // fixed one has no reference there and is read directly.
    const engine::Vector2 axis =
        mode == "joystick" ? player.VirtualJoystickInputsFunc() : joystick->Direction();
    lines_.push_back("axis " + Dir(axis) + (joystick->held() ? "  held" : ""));
  } else if (mode == "rotate") {
    engine::GameObject* character = player.gameObject();
    auto* rotater = character->GetComponent<PlayerRotater>();
    // Added only when missing, so each character gets a single rotater and a new character gets
    // its own.
    if (!rotater) rotater = character->AddComponent<PlayerRotater>();
    lines_.push_back(Format("yaw %.0f%s",
                            static_cast<double>(character->transform()->eulerAngles().y),
                            rotater->dragging() ? "  dragging" : ""));
  }
}

// Each line is drawn twice, first a dark copy two units right and down, then the light text over
// it, to keep it readable on bright scenes. The order matters, since the shadow would otherwise
// cover the text.
void InputModeTryout::OnGUI() {
  engine::GUIStyle shadow;
  shadow.fontSize = 22;
  shadow.normal.textColor = {0, 0, 0, 0.8f};
  engine::GUIStyle style = shadow;
  style.normal.textColor = {1, 1, 0.6f, 1};
  float y = 150.0f;  // below the HUD's top row
  // And below the pause button on the left, which the read-out would cover.
  y = std::max(y, PauseMenu::ButtonBottomFromTop() + 8.0f);
  // Lines are 28 units apart: if the pause button ends at 120, y stays 150 and the lines start at
  // 150, 178 and 206; if it ends at 180, they start at 188.
  for (const std::string& line : lines_) {
    engine::GUI::Label({14, y + 2, 600, 30}, line, shadow);
    engine::GUI::Label({12, y, 600, 30}, line, style);
    y += 28.0f;
  }
}

}  // namespace game
