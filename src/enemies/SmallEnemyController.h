#pragma once

#include "platform/core/Component.h"

namespace game {

// A small melee enemy.
class SmallEnemyController : public engine::Behaviour {
  ENGINE_COMPONENT(SmallEnemyController)

  // Alert: woken by a detector and fighting. Dormant once the object loads.
  bool isActive = true;

  void Awake() override { isActive = false; }
};

}  // namespace game
