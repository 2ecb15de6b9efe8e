/*
 * Points two kinds of enemy at the player: one only turns on the spot and hands its shooting to a
 * shared firing coroutine, the other pairs a path-planning agent with a walking character.
 */
#include "enemies/RangedEnemies.h"

#include "enemies/Boss.h"
#include "platform/core/Transform.h"
#include "player/PlayerController.h"
#include "state/StaticChecks.h"

namespace game {

void Enemy_Ai_Custom_CK::Update() {
  if (const PlayerController* player = PlayerController::_instance())
    transform()->LookAt(player->transform()->position());
}

engine::Coroutine Enemy_Ai_Custom_CK::AiShotBullets() {
  return EnemyFiringLoop(canShot, isActive, kFireInterval, enemyBulletPrefab, bulletStartPosRef);
}

void Enemy_Ai_Follow_CK::Start() {
  // The walker turns the body, so the agent must not turn it as well.
  if (engine::NavMeshAgent* agent = enemyAi.get()) agent->updateRotation = false;
}

void Enemy_Ai_Follow_CK::Update() {
  engine::NavMeshAgent* agent = enemyAi.get();
  engine::ThirdPersonCharacter* walker = enemyCharacter.get();
  if (!agent || !walker) return;
  if (isActive && StaticChecks::canManualControl) {
    if (const PlayerController* player = PlayerController::_instance())
      agent->SetDestination(player->transform()->position());
  }
  // Runs even while inactive, so a route already set is still finished.
  if (agent->remainingDistance() > agent->stoppingDistance)
    walker->Move(agent->desiredVelocity(), false, false);
  else
    walker->Move(engine::Vector3::zero(), false, false);
}

}  // namespace game
