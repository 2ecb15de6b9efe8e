#include "progression/LevelsHandler.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "progression/ButtonChildren.h"
#include "session/LevelHost.h"
#include "state/StaticChecks.h"

namespace game {
void LevelsHandler::Awake() {
  _mainInstance.Set(this);
  if (levelButtons) BuildLevelButtons();
}

void LevelsHandler::BuildLevelButtons() {
  const LevelHost* level = LevelHost::Current();
  levelBtnParents.clear();
  const std::vector<engine::GameObject*> buttons = levelButtons->Build(levelButtonCount);
  for (size_t i = 0; i < buttons.size(); ++i) {
    engine::GameObject& button = *buttons[i];
    const int number = static_cast<int>(i) + 1;
    button.SetName("Level " + std::to_string(number));
    SetButtonChildText(button, 2, std::to_string(number));
    if (engine::GameObject* locked = ButtonChild(button, 4))
      if (engine::Transform* label = locked->transform()->Find("Number"))
        if (auto* text = label->gameObject()->GetComponent<engine::Text>())
          text->text = std::to_string(number);
    const size_t look = i / 10;
    if (!buttonFaces.empty())
      if (engine::GameObject* face = ButtonChild(button, 0))
        if (auto* image = face->GetComponent<engine::Image>())
          image->color = buttonFaces[look % buttonFaces.size()];
    if (!buttonEdges.empty())
      for (int child : {0, 2})
        if (engine::GameObject* edged = ButtonChild(button, child))
          if (auto* outline = edged->GetComponent<engine::Outline>())
            outline->effectColor = buttonEdges[look % buttonEdges.size()];
    if (auto* press = button.GetComponent<engine::Button>())
      for (engine::MethodBinding& binding : press->onClick.bindings) binding.arg = number;
    ShowButtonChild(button, 5, level && level->IsBossLevel(number));
    levelBtnParents.emplace_back(&button);
  }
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
  for (size_t i = 0; i < isLevelUnlocked.size(); ++i)
    isLevelUnlocked[i] = static_cast<int>(i) <= StaticChecks::HighestUnlockedLevel - 1 ? 1 : 0;
}

void LevelsHandler::LevelSelectBtnFunc(int levelNumber) {
  if (levelNumber < 1 || levelNumber > levelCount()) {
    engine::Log::Write("LevelsHandler: no level button for level " + std::to_string(levelNumber));
    return;
  }
  if (!CheckUnlockedLevel(levelNumber)) return;
  LevelHost* level = LevelHost::Current();
  if (!level) {
    engine::Log::Write("LevelsHandler: no GameplayManager to load level " +
                       std::to_string(levelNumber));
    return;
  }
  StaticChecks::currentLevel = levelNumber;
  StartCoroutine(level->LoadLevelScene(levelNumber));
}

bool LevelsHandler::CheckUnlockedLevel(int levelNumber) const {
  const int index = levelNumber - 1;
  return index >= 0 && index < static_cast<int>(isLevelUnlocked.size()) &&
         isLevelUnlocked[index] == 1;
}

bool LevelsHandler::UnlockAllLevelsFunc() {
  if (levelBtnParents.empty()) {
    engine::Log::Write("LevelsHandler: the level menu has no level buttons; nothing unlocked");
    return false;
  }
  engine::SettingsStore& store = engine::SettingsStore::Current();
  const engine::SettingsStore::Batch change(store);
  isLevelUnlocked.assign(levelBtnParents.size(), 1);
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
  if (LevelHost* level = LevelHost::Current())
    level->ShowUnlockAllLevelsButton(StaticChecks::HighestUnlockedLevel < levelCount());
}

void LevelsHandler::ResetStatics() {
  _mainInstance.Reset();
  isLevelUnlocked.clear();
}

}  // namespace game
