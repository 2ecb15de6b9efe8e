#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace game {

// Keeps its object at the offset from the player it had when it started.
class CameraFollow : public engine::Behaviour {
  ENGINE_COMPONENT(CameraFollow)

  engine::Vector3 offset;
  bool canFollowPlayer = false;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
