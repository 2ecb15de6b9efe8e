#pragma once

#include "platform/core/Component.h"

namespace game {

// A big melee enemy.
class EnemyController : public engine::Behaviour {
  ENGINE_COMPONENT(EnemyController)

  // Alert: woken by a detector and fighting. Dormant once the object loads.
  bool isActive = true;

  void Awake() override { isActive = false; }
};

}  // namespace game
