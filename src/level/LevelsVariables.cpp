#include "level/LevelsVariables.h"

#include "platform/input/Input.h"

namespace game {

void LevelsVariables::Start() {
  // Empty slots count too: the counts are the authored list lengths.
  totalEnemyGroupCount = static_cast<int>(allEnemyGroups.size());
  totalCheckPointCount = static_cast<int>(allCheckpoints.size());
}

void LevelsVariables::Update() {
  // Debug: count one enemy group as cleared.
  if (engine::Input::GetKeyDown(engine::KeyCode::J)) --totalEnemyGroupCount;
}

void LevelsVariables::ResetStatics() {
  totalEnemyGroupCount = 0;
  totalCheckPointCount = 0;
  _mainInstance.Reset();
}

}  // namespace game
