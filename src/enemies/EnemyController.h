#pragma once

#include "enemies/MeleeEnemy.h"
#include "platform/core/GameObject.h"

namespace game {

// A big melee enemy (tag "bigenemy"): turns yellow, plays its death and pops.
class EnemyController : public MeleeEnemy {
  ENGINE_COMPONENT(EnemyController)

  // The skinned mesh whose material turns yellow at death.
  engine::Ref<engine::GameObject> playerSkinObj;

  void OnCollisionEnter(const engine::Collision& collision) override;

  engine::Coroutine GetHit() override;
};

}  // namespace game
