#pragma once

#include "platform/core/Component.h"

namespace engine {

// The orbit rig's collider extension, on the rig's own object. The camera never comes closer
// to its look-at target than `minimumDistanceFromTarget`: a nearer pose is pushed out along
// the line from the target.
class FreeLookCollider : public Behaviour {
  ENGINE_COMPONENT(FreeLookCollider)

  float minimumDistanceFromTarget = 0.1f;
};

}  // namespace engine
