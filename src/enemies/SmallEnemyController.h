#pragma once

#include "enemies/EnableOneRandomObject.h"
#include "enemies/MeleeEnemy.h"

namespace game {

// A small melee enemy's live body (tag "enemy"), child 0 of its root; child 1 is its ragdoll.
class SmallEnemyController : public MeleeEnemy {
  ENGINE_COMPONENT(SmallEnemyController)

  // The face picker, given a new face at every hit the enemy survives.
  engine::Ref<EnableOneRandomObject> changeFaceObj;

  void OnCollisionEnter(const engine::Collision& collision) override;

  // "gethit" and "attack"; the grenade runs "gethit" on its own component.
  engine::Coroutine GetHit() override;
};

}  // namespace game
