#pragma once

#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/render/Ray.h"

namespace game {

class ThrowController;

// What the aim marker stands for this frame: the one ray from the camera through the marker,
// the point it picks (the first surface the axe could meet beyond the hand, or the point at
// the throw's reach) and whether a throw released now would strike a live target there. The
// marker's colour and the throw both read it, so they never disagree.
struct ThrowAim {
  engine::Ray ray;
  engine::Vector3 launch;                  // where the axe would leave the hand
  engine::Vector3 point;                   // where the throw is solved to pass
  engine::Ref<engine::GameObject> object;  // what the ray met at `point`; null when nothing
  bool liveTarget = false;  // `object` is an alert enemy, a live barrel or a reward target
  bool reaches = false;     // the solved flight gets to `point` with nothing in the way

  bool green() const { return liveTarget && reaches; }

  // The aim of the current frame (worked out once a frame, on first asking); nothing without a
  // main camera or a thrower.
  static const ThrowAim* Current();
  // Works the aim out now for `thrower` under the main camera.
  static std::optional<ThrowAim> Compute(const ThrowController& thrower);

  // A target the marker turns green on: an alert enemy, a live explosive, a reward target.
  static bool IsLiveTarget(const engine::GameObject& object);
};

// The launch velocity of a body of speed `speed` leaving `from` so that its flight, stepped by
// the physics every `step` seconds under `gravity`, passes through `to`: the straight line
// without gravity, the lower of the two arcs with it. Nothing when `to` is out of reach.
std::optional<engine::Vector3> SolveThrow(const engine::Vector3& from, const engine::Vector3& to,
                                          float speed, const engine::Vector3& gravity, float step);

// Where a body launched at `velocity` from `from` is `time` seconds later, as the physics steps
// it (every `step` seconds under `gravity`); `time` a whole number of steps.
engine::Vector3 ThrowPointAt(const engine::Vector3& from, const engine::Vector3& velocity,
                             const engine::Vector3& gravity, float step, float time);

}  // namespace game
