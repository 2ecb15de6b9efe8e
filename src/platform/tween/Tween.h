#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/tween/TweenArgs.h"
#include "platform/tween/TweenRunner.h"

namespace engine {

// Tweens by named arguments, as level and menu content asks for them:
//
//   Tween::MoveTo(gameObject(), {{"x", 0.6f}, {"time", 2.0f}, {"delay", 0.5f},
//                                {"easeType", "linear"}, {"loopType", "pingPong"}});
//   Tween::RotateBy(gameObject(), {{"z", 360}, {"time", 900}, {"easeType", "linear"},
//                                  {"loopType", "loop"}});   // 360 turns: 144 degrees a second
//   Tween::MoveTo(gameObject(), {{"path", "circlePath"}, {"time", 4}, {"orienttopath", true}});
//   Tween::ValueTo(gameObject(), {{"from", 0}, {"to", 1}, {"onupdate", [](float v) { ... }}});
//
// Keys, in any case:
//   "time" (seconds, 1), "delay" (seconds, 0), "easeType" (an ease name, "easeOutQuad"),
//   "loopType" ("none", "loop", "pingPong"; a looping tween runs for as long as its object),
//   "ignoretimescale" (flag), "oncomplete" (a registered method name, called on the
//   components of "oncompletetarget", the tweened object by default; or a callback), once,
//   when a tween that does not loop ends;
//   "x", "y", "z" (one axis each), "position" / "rotation" / "scale" (a vector or an object),
//   "amount" (a vector), "islocal" (flag: local position or rotation instead of world),
//   "space" ("self", the default, or "world": the axes of move-by, rotate-by, punches and
//   shakes), "speed" (units, or degrees, per second instead of "time"), "path" (points or a
//   path name), "movetopath" (flag, true: start the path from where the object is),
//   "orienttopath" (flag: face along the path), "from", "to" and "onupdate" (value-to).
// A wrong or unknown argument is logged by name and ignored; a request that cannot run is
// logged and starts nothing (the handle is then inactive).
//
// A tween is marked on its object: Count, Stop, Resume and Kill find it there. It waits while
// its object is inactive, and ends silently, without completion, once the object is destroyed.
class Tween {
 public:
  // Moves to "position", along "path", or on the axes "x", "y", "z" (world unless "islocal").
  static TweenHandle MoveTo(GameObject* target, const Args& args);
  // Moves by "amount" or "x", "y", "z".
  static TweenHandle MoveBy(GameObject* target, const Args& args);
  // Turns to "rotation" or to the Euler angles "x", "y", "z" (degrees), the short way.
  static TweenHandle RotateTo(GameObject* target, const Args& args);
  // Turns by "amount" or "x", "y", "z" in whole turns: 1 is 360 degrees.
  static TweenHandle RotateBy(GameObject* target, const Args& args);
  // Scales the local scale to "scale" or on the axes "x", "y", "z".
  static TweenHandle ScaleTo(GameObject* target, const Args& args);
  // Knocks the position by "amount" or "x", "y", "z" and swings back to rest. A punch keeps
  // its own curve; "easeType" does not change it.
  static TweenHandle PunchPosition(GameObject* target, const Args& args);
  // Knocks the local scale by "amount" or "x", "y", "z" and swings back.
  static TweenHandle PunchScale(GameObject* target, const Args& args);
  // Shakes the position by up to "amount" or "x", "y", "z", dying down to rest.
  static TweenHandle ShakePosition(GameObject* target, const Args& args);
  // Hands a number from "from" to "to" to "onupdate" each frame; `owner` carries the tween.
  static TweenHandle ValueTo(GameObject* owner, const Args& args);

  // The world positions of the authored path called `name` (see TweenPath).
  static std::vector<Vector3> PathByName(std::string_view name);

  // The tweens marked on an object, running or stopped.
  static int Count(const GameObject& object);
  // Halts the object's tweens where they are; they stay marked on it until Resume or Kill.
  static int Stop(const GameObject& object);
  static int Resume(const GameObject& object);
  static int Kill(const GameObject& object);
};

}  // namespace engine
