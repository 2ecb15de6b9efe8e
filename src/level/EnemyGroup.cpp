#include "level/EnemyGroup.h"

#include "platform/core/Objects.h"
#include "player/LevelsVariables.h"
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

  PlayerController* player = PlayerController::_instance();
  // Emptied while the character is already on its way (by a stray shot, say), the group's walk
  // would be lost in the one under way and the character would stand at the next checkpoint
  // for good: the layout record raises it once the character has stopped.
  if (PlayerController::isMovingToNextPoint && player && !player->canWalkingDelay)
    ++LevelsVariables::walksOwed;
  PlayerController::isMovingToNextPoint = true;
  if (player) player->canWalkingDelay = true;
  onlyOnce = false;
  --LevelsVariables::totalEnemyGroupCount;
  engine::Destroy(gameObject());
}

}  // namespace game
