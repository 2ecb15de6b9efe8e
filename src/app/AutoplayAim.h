#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace app {

// How far the bot's pointer moves in one frame to turn the orbit camera toward a target.
// The rig turns right for a drag to the right and tilts the view up for a drag up, at full
// speed for a move of `maxStep` pixels a frame, so the step follows the target's offset from
// the screen centre and eases off as the target nears it.
struct AimStepSettings {
  float gain = 0.08f;     // pixels of drag per pixel of offset
  float maxStep = 10.0f;  // pixels a frame on each axis
};

// `target` is the target as the camera sees it: a screen point in pixels (origin bottom left)
// with z the distance in front of the camera. A target behind the camera (z <= 0) turns the
// view at full speed toward the side it lies on; `sideHint` is its sideways offset in the
// camera's space (positive to the right).
inline engine::Vector2 AimDragStep(engine::Vector3 target, engine::Vector2 centre, float sideHint,
                                   const AimStepSettings& settings = {}) {
  const float top = settings.maxStep;
  if (!(target.z > 0.0f)) return {sideHint < 0.0f ? -top : top, 0.0f};
  return {engine::Mathf::Clamp((target.x - centre.x) * settings.gain, -top, top),
          engine::Mathf::Clamp((target.y - centre.y) * settings.gain, -top, top)};
}

}  // namespace app
