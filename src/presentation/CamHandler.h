#pragma once

#include "platform/core/Component.h"

namespace game {

// Moves its object along the level's Bezier path at the player's walking speed.
class CamHandler : public engine::Behaviour {
  ENGINE_COMPONENT(CamHandler)

  float distanceTravelled = 0.0f;

  void Update() override;
};

}  // namespace game
