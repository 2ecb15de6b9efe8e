#pragma once

#include "platform/core/Component.h"

namespace game {

// The explosive barrel's trigger; woken by a detector like the melee enemies.
class GranadeMeshTrigger : public engine::Behaviour {
  ENGINE_COMPONENT(GranadeMeshTrigger)

  bool isActive = false;

  void Start() override { isActive = false; }
};

}  // namespace game
