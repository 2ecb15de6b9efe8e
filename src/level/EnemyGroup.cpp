#include "level/EnemyGroup.h"

#include "level/LevelsVariables.h"
#include "platform/core/Objects.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"

namespace game {

void EnemyGroup::Start() {
  onlyOnce = true;
}

void EnemyGroup::Update() {
  if (transform()->childCount() > 0 || !onlyOnce) return;
  // A recall still cutting through enemies finishes first.
  const ThrowController* thrower = ThrowController::_instance();
  if (thrower && thrower->pulling) return;

  PlayerController::isMovingToNextPoint = true;
  if (PlayerController* player = PlayerController::_instance()) player->canWalkingDelay = true;
  onlyOnce = false;
  --LevelsVariables::totalEnemyGroupCount;
  engine::Destroy(gameObject());
}

}  // namespace game
