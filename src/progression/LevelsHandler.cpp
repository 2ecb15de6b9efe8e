/*
 * Keeps the level menu's lock state in step with the highest unlocked level and starts the level a
 * player picks. Enabling the menu derives one flag per button, Start paints the buttons from those
 * flags, and a tap is checked against them before loading. The flags are static and can be out of
 * date after progress changes, so they must be rebuilt before RefreshLevels is called.
 */
#include "progression/LevelsHandler.h"

#include <string>

#include "level/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/store/SettingsStore.h"
#include "progression/ButtonChildren.h"
#include "state/StaticChecks.h"

namespace game {
void LevelsHandler::Awake() {
  _mainInstance.Set(this);
}

void LevelsHandler::OnEnable() {
  RebuildUnlocks();
}

void LevelsHandler::Start() {
  IsAllLevelsUnlockedCheckFunc();
  RefreshLevels();
}

void LevelsHandler::RebuildUnlocks() {
  isLevelUnlocked.assign(levelBtnParents.size(), 0);
  // Index i stands for level i + 1: with HighestUnlockedLevel at 3, indexes 0 to 2 become 1 and
  // the rest 0. The per-level saved keys are not read here.
  for (size_t i = 0; i < isLevelUnlocked.size(); ++i)
    isLevelUnlocked[i] = static_cast<int>(i) <= StaticChecks::HighestUnlockedLevel - 1 ? 1 : 0;
}

void LevelsHandler::LevelSelectBtnFunc(int levelNumber) {
  if (levelNumber < 1 || levelNumber > levelCount()) {
    engine::Log::Write("LevelsHandler: no level button for level " + std::to_string(levelNumber));
    return;
  }
  if (!CheckUnlockedLevel(levelNumber)) return;
  GameplayManager* manager = GameplayManager::_instance();
  if (!manager) {
    engine::Log::Write("LevelsHandler: no GameplayManager to load level " +
                       std::to_string(levelNumber));
    return;
  }
  // Written only after every check has passed, so a refused tap leaves the current level as it
  // was.
  StaticChecks::currentLevel = levelNumber;
  StartCoroutine(manager->LoadSceneCustom(levelNumber));
}

bool LevelsHandler::CheckUnlockedLevel(int levelNumber) const {
  const int index = levelNumber - 1;
  // The bounds test comes first, so level 0 or a level past the last flag counts as locked.
  return index >= 0 && index < static_cast<int>(isLevelUnlocked.size()) &&
         isLevelUnlocked[index] == 1;
}

bool LevelsHandler::UnlockAllLevelsFunc() {
  if (levelBtnParents.empty()) {
    engine::Log::Write("LevelsHandler: the level menu has no level buttons; nothing unlocked");
    return false;
  }
  engine::SettingsStore& store = engine::SettingsStore::Current();
  // Lives until the function returns, so the per-level flags and the highest level are written
  // within one batch.
  const engine::SettingsStore::Batch change(store);
  isLevelUnlocked.assign(levelBtnParents.size(), 1);
  // Keys count from zero: level 1 is saved under isLevelUnlocked0.
  for (int i = 0; i < levelCount(); ++i) store.SetInt("isLevelUnlocked" + std::to_string(i), 1);
  StaticChecks::HighestUnlockedLevel = levelCount();
  store.SetInt("HighestUnlockedLevel", StaticChecks::HighestUnlockedLevel);
  IsAllLevelsUnlockedCheckFunc();
  RefreshLevels();
  return true;
}

void LevelsHandler::RefreshLevels() {
  for (int i = 0; i < levelCount(); ++i) {
    engine::GameObject* button = levelBtnParents[i].get();
    if (!button) continue;
    // A button without a flag, as when the flags have been cleared, is drawn locked.
    const bool unlocked = i < static_cast<int>(isLevelUnlocked.size()) && isLevelUnlocked[i] == 1;
    ShowButtonChild(*button, 0, unlocked);
    ShowButtonChild(*button, 1, unlocked);
    ShowButtonChild(*button, 2, unlocked);
    ShowButtonChild(*button, 3, unlocked);
    ShowButtonChild(*button, 4, !unlocked);
    if (unlocked) SetButtonChildText(*button, 2, std::to_string(i + 1));
  }
}

void LevelsHandler::IsAllLevelsUnlockedCheckFunc() {
  // The unlock-all button is offered only while some level is still locked: 99 of 100 passes true,
  // 100 of 100 passes false.
  if (GameplayManager* manager = GameplayManager::_instance())
    manager->UnLockAllLevelsBtnEnableOrDisableFunc(StaticChecks::HighestUnlockedLevel <
                                                   levelCount());
}

void LevelsHandler::ResetStatics() {
  _mainInstance.Reset();
  isLevelUnlocked.clear();
}

}  // namespace game
