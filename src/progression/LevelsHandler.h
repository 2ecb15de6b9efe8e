#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/math/Color.h"
#include "platform/ui/GridList.h"

namespace game {

// The level selection menu: one button per level, unlocked up to the highest unlocked level.
// Each button's children, by position: 0, 1 and 3 are the unlocked look, 2 is the unlocked
// look with the level number as its text, 4 is the locked look (the number over a padlock), 5
// the boss tab.
class LevelsHandler : public engine::Behaviour {
  ENGINE_COMPONENT(LevelsHandler)

  static inline engine::SingleInstance<LevelsHandler> _mainInstance;
  static LevelsHandler* _instance() { return _mainInstance.Get(); }

  // Entry i is the button of level i + 1; made from the list's template when the menu wakes.
  std::vector<engine::Ref<engine::GameObject>> levelBtnParents;
  // The list the buttons are made in, how many, and the faces and edges of their unlocked look,
  // ten levels to a colour.
  engine::Ref<engine::GridList> levelButtons;
  int levelButtonCount = 100;
  std::vector<engine::Color> buttonFaces;
  std::vector<engine::Color> buttonEdges;

  // Per level button: 1 unlocked, 0 locked. Rebuilt whenever the menu becomes active.
  static inline std::vector<int> isLevelUnlocked;

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  // Bound to each level button with its level number (1 to the number of buttons).
  void LevelSelectBtnFunc(int levelNumber);
  bool CheckUnlockedLevel(int levelNumber) const;
  // Unlocks and saves every level; false (with a log line) when there is nothing to unlock
  // with, so the caller does not report an unlock that did not happen.
  bool UnlockAllLevelsFunc();
  void RefreshLevels();
  void IsAllLevelsUnlockedCheckFunc();

  int levelCount() const { return static_cast<int>(levelBtnParents.size()); }

  static void ResetStatics();

 private:
  void RebuildUnlocks();
  void BuildLevelButtons();
};

}  // namespace game
