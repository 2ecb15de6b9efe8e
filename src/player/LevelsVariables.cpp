#include "player/LevelsVariables.h"

#include "platform/input/Input.h"
#include "player/PlayerController.h"
#include "state/StaticChecks.h"

namespace game {

void LevelsVariables::Start() {
  // Empty slots count too: the counts are the authored list lengths.
  totalEnemyGroupCount = static_cast<int>(allEnemyGroups.size());
  totalCheckPointCount = static_cast<int>(allCheckpoints.size());
  walksOwed = 0;
}

void LevelsVariables::Update() {
  // Debug: count one enemy group as cleared.
  if (engine::Input::GetKeyDown(engine::KeyCode::J)) --totalEnemyGroupCount;
  // The character has stopped at a checkpoint whose group is already gone: walk on.
  if (walksOwed > 0 && !PlayerController::isMovingToNextPoint && !StaticChecks::isLevelFinish) {
    --walksOwed;
    PlayerController::isMovingToNextPoint = true;
    if (PlayerController* player = PlayerController::_instance()) player->canWalkingDelay = true;
  }
}

void LevelsVariables::ResetStatics() {
  totalEnemyGroupCount = 0;
  totalCheckPointCount = 0;
  walksOwed = 0;
  _mainInstance.Reset();
}

}  // namespace game
