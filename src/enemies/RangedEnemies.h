#pragma once

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/ThirdPersonCharacter.h"

namespace game {

// A stationary shooter (tag "enemyai"): turns to face the character and, once the detector has
// woken it, fires a slow projectile every few seconds while play is live.
class Enemy_Ai_Custom_CK : public engine::Behaviour {
  ENGINE_COMPONENT(Enemy_Ai_Custom_CK)

  static constexpr float kFireInterval = 5.0f;

  engine::Ref<engine::GameObject> enemyBulletPrefab;
  engine::Ref<engine::GameObject> bulletStartPosRef;  // the muzzle
  bool isActive = false;
  bool canShot = true;

  void Start() override { StartCoroutine(AiShotBullets()); }
  void Update() override;

  engine::Coroutine AiShotBullets();
};

// A chaser (tag "enemyai"): once the detector has woken it, walks at the character over the
// navigation mesh while play is live, and on to the last place it was sent to otherwise, standing
// once inside its stopping distance. Until then it waits with its group: a chaser of a later group
// that ran ahead would end up behind the character, where its group could never be cleared.
// The agent plans and the character controller walks and turns the body.
class Enemy_Ai_Follow_CK : public engine::Behaviour {
  ENGINE_COMPONENT(Enemy_Ai_Follow_CK)

  engine::Ref<engine::NavMeshAgent> enemyAi;
  engine::Ref<engine::ThirdPersonCharacter> enemyCharacter;
  bool isActive = false;

  void Start() override;
  void Update() override;
};

}  // namespace game
