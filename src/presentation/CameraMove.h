#pragma once

#include "platform/core/Component.h"

namespace game {

// Turns its object in a slow endless sweep: a full turn every 12 s, tilting up to 80 degrees.
class CameraMove : public engine::Behaviour {
  ENGINE_COMPONENT(CameraMove)

  void Update() override;
};

}  // namespace game
