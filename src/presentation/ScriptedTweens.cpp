/*
 * Starts ready-made tweens on objects and, in pathCustomTween, moves an object along a named path
 * step by step. The simple components launch one or two looping tweens in Start and keep the
 * handles. The path follower runs two loops that share currentPoint: a one-second timer made of
 * CustomDelayFunc and MoveToCompletedFunc steps it round the path, while FixedUpdate pulls the
 * object towards that point. When the follower is active, its Start stops a RotateContinueTween on
 * the same object so that the two do not both turn it.
 */
#include "presentation/ScriptedTweens.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPath.h"
#include "player/PlayerController.h"

namespace game {

namespace {

// An endless linear spin of 360 turns over `seconds` about `axis`.
engine::TweenHandle Spin(engine::GameObject* object, const std::string& axis, float seconds) {
  return engine::Tween::RotateBy(
      object,
      {{axis, 360}, {"easeType", "linear"}, {"loopType", "loop"}, {"delay", 0}, {"time", seconds}});
}

// Spin makes 360 turns in this many seconds: 900 gives 0.4 turns, or 144 degrees, a second, and
// 500 gives 0.72 turns, or about 259 degrees. A larger number is therefore slower.
constexpr float kSlowSpin = 900.0f;
constexpr float kFastSpin = 500.0f;

// Returns true when the caller must stop, before it reads a position through the empty reference.
bool MissingDestination(const engine::Ref<engine::GameObject>& destination,
                        const engine::Component& who) {
  if (destination) return false;
  engine::Log::Write(std::string(who.TypeName()) + " on " + who.gameObject()->name() +
                     ": no destination set; it stays put");
  return true;
}

}  // namespace

const char* CustomPathName(CustomPathTypes type) {
  switch (type) {
    case CustomPathTypes::none:
      return "none";
    case CustomPathTypes::circlePath:
      return "circlePath";
    case CustomPathTypes::trianglePath:
      return "trianglePath";
    case CustomPathTypes::squarePath:
      return "squarePath";
    case CustomPathTypes::verticalPath:
      return "verticalPath";
    case CustomPathTypes::horizontalPath:
      return "horizontalPath";
    case CustomPathTypes::zigzag:
      return "zigzag";
  }
  return "none";
}

// ---- spinners --------------------------------------------------------------------------------

void RotateContinueTween::Start() {
  // x wins over y, and z is the axis when neither is set, so exactly one axis is chosen.
  tween = Spin(gameObject(), x ? "x" : (y ? "y" : "z"), kSlowSpin);
}

void RotateTween::Start() {
  tween = Spin(gameObject(), "z", kFastSpin);
}

void Snake_Head_Rotate::Start() {
  // Unlike RotateContinueTween, this one turns about x when no flag is set.
  tween = Spin(gameObject(), x ? "x" : (y ? "y" : (z ? "z" : "x")), kFastSpin);
}

// ---- path follower ---------------------------------------------------------------------------

void pathCustomTween::Awake() {
  if (auto* spin = gameObject()->GetComponent<RotateContinueTween>())
    spin->SetEnabled(!usePathTween);
}

void pathCustomTween::Start() {
  // Again here: a follower added by code gets its settings after Awake.
  if (auto* spin = gameObject()->GetComponent<RotateContinueTween>()) {
    spin->SetEnabled(!usePathTween);
    // Its Start may already have run, in which case the spin is under way and has to be ended
    // through its handle.
    if (usePathTween) spin->tween.Kill();
  }
  if (!usePathTween) return;
  currentPathName = CustomPathName(currentPathType);
  customPaths = engine::Tween::PathByName(currentPathName);
  if (customPaths.empty()) {
    engine::Log::Write("pathCustomTween on " + gameObject()->name() + ": the path \"" +
                       currentPathName + "\" has no points; the object stays put");
  } else if (startPoint < 0 || startPoint >= static_cast<int>(customPaths.size())) {
    engine::Log::Write("pathCustomTween on " + gameObject()->name() + ": startPoint " +
                       std::to_string(startPoint) + " is not a point of \"" + currentPathName +
                       "\" (it has " + std::to_string(customPaths.size()) +
                       "); starting at point 0");
    currentPoint = 0;
  } else {
    currentPoint = startPoint;
  }
  // An empty path gets no timer, and FixedUpdate tests for the same case, since currentPoint would
  // index nothing. The self-spin below does not depend on the path.
  if (!customPaths.empty()) StartCoroutine(CustomDelayFunc());
  if (canSelfRotate) selfRotation = Spin(gameObject(), rotationDirection, kSlowSpin);
}

void pathCustomTween::FixedUpdate() {
  if (!usePathTween || customPaths.empty()) return;
  engine::Transform* own = transform();
  // moveTime acts as a rate: at 2 with a 0.02 s step the object covers 4% of the remaining
  // distance, so it slows down near the point. The blend is unclamped, so a product above 1
  // carries it past the point.
  own->SetPosition(engine::Vector3::LerpUnclamped(own->position(),
                                                  customPaths[static_cast<size_t>(currentPoint)],
                                                  moveTime * engine::Time::fixedDeltaTime()));
  // Facing the player would overwrite the self-spin, so only one of them sets the rotation.
  if (!canSelfRotate) {
    if (PlayerController* player = PlayerController::_instance())
      own->LookAt(player->transform()->position());
  }
}

engine::Coroutine pathCustomTween::CustomDelayFunc() {
  co_await engine::WaitForSeconds{1.0f};
  MoveToCompletedFunc();
}

void pathCustomTween::MoveToCompletedFunc() {
  if (customPaths.empty()) return;
  // The remainder wraps the index: with four points, 3 is followed by 0. The coroutine started
  // next calls this method again, which keeps the walk going.
  currentPoint = (currentPoint + 1) % static_cast<int>(customPaths.size());
  StartCoroutine(CustomDelayFunc());
}

void pathCustomTween::MoveToFunc() {
  if (customPaths.empty()) return;
  // Moves to the same point with a one-second tween instead, whose completion callback advances
  // currentPoint.
  engine::Tween::MoveTo(gameObject(), {{"position", customPaths[static_cast<size_t>(currentPoint)]},
                                       {"movetopath", false},
                                       {"orienttopath", false},
                                       {"time", 1},
                                       {"easeType", "linear"},
                                       {"loopType", "none"},
                                       {"oncomplete", "MoveToCompletedFunc"},
                                       {"oncompletetarget", gameObject()}});
}

// ---- movers ----------------------------------------------------------------------------------

void MoveTween::Start() {
  if (MissingDestination(destination, *this)) return;
  // Read once, so later moves of the destination do not change the tween. Only the chosen axis is
  // passed on.
  const engine::Vector3 to = destination->transform()->position();
  tween = engine::Tween::MoveTo(gameObject(), {{x ? "x" : "y", x ? to.x : to.y},
                                               {"easeType", "exponential"},
                                               {"time", 0.8f},
                                               {"delay", 0.3f},
                                               {"loopType", "pingpong"}});
}

void tutorial_hand::Start() {
  if (MissingDestination(destination, *this)) return;
  tween = engine::Tween::MoveTo(gameObject(), {{"x", destination->transform()->position().x},
                                               {"easeType", "exponential"},
                                               {"time", 0.6f},
                                               {"delay", 0.3f},
                                               {"loopType", "pingpong"}});
}

void PowerupHover::Start() {
  // The height is drawn per object, so neighbouring pickups need not bounce alike.
  bounce = engine::Tween::PunchPosition(gameObject(), {{"y", engine::Random::Range(0.3f, 0.6f)},
                                                       {"easeType", "easeOutBack"},
                                                       {"loopType", "pingPong"},
                                                       {"delay", 0},
                                                       {"time", 1}});
  // RotateBy counts in turns, so 0.9 is 324 degrees.
  rock = engine::Tween::RotateBy(gameObject(), {{"y", 0.9f},
                                                {"easeType", "easeInOutBack"},
                                                {"loopType", "pingPong"},
                                                {"delay", 0},
                                                {"time", 1}});
}

void punchScaleTween::Start() {
  // A z amount of 0 leaves the depth out of the punch.
  tween = engine::Tween::PunchScale(gameObject(), {{"amount", engine::Vector3(0.5f, 0.5f, 0.0f)},
                                                   {"easeType", "exponential"},
                                                   {"time", 1},
                                                   {"delay", 0.5f},
                                                   {"loopType", "pingpong"}});
}

}  // namespace game
