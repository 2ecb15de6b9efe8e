#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

namespace game {

// How the level's colour is put on the progress bar.
enum class ProgressBarTheme {
  thememultiColorStyleZero0 = 0,  // random-colour skin: the bar keeps its authored colours
  themeSingleColorStyleOne1 = 1,  // never chosen by the game
  themeSingleColorStyleTwo2 = 2,  // the bar takes the level's single colour
};

// The level progress bar: eases its fill toward `currentFillAmount`, shows the current and
// the next level's number and takes the level's colour when play starts.
class LevelProgressHandler : public engine::Behaviour {
  ENGINE_COMPONENT(LevelProgressHandler)

  static inline engine::SingleInstance<LevelProgressHandler> _mainInstance;
  static LevelProgressHandler* _instance() { return _mainInstance.Get(); }

  // Target fill, 0 to 1; raised by the checkpoints.
  static inline float currentFillAmount = 0.0f;
  static inline ProgressBarTheme currentProgressBarTheme =
      ProgressBarTheme::themeSingleColorStyleTwo2;

  // Share of the remaining gap closed per second.
  float fillTime = 1.0f;
  engine::Ref<engine::GameObject> levelProgressBarParent;
  engine::Ref<engine::Text> levelProgressBarCurrentLevelTxt;
  engine::Ref<engine::Text> levelProgressBarNextLevelTxt;
  engine::Ref<engine::Image> levelProgressBarCurrentLevelImage;
  engine::Ref<engine::Image> levelProgressBarNextLevelImage;
  engine::Ref<engine::Image> levelProgressBarFillImage;
  engine::Ref<engine::Image> levelProgressBarUnFillImage;
  engine::Ref<engine::Image> lastLevelImage;
  engine::Ref<engine::Outline> currentLevelTxtOutline;
  engine::Ref<engine::Outline> nextLevelTxtOutline;
  std::vector<engine::Ref<engine::Image>> filledLevelBlockImages;
  std::vector<engine::Ref<engine::Image>> unfilledLevelBlockImages;
  std::vector<engine::Ref<engine::Image>> currentLevelBlockImages;

  engine::Color _current_Level_Color;
  bool isOneBlockOfLevel = true;
  int currentBlockCountForInitialProgress = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void EnableProgressBar();
  void LevelProgressBarSetSingleColorFunc(engine::Color _color);
  void UpdateBlocksProgressFunc(int currentBlock);
  void DisableAllBlocksProgressFunc();

  // Font size of the level numbers: smaller as the numbers get longer.
  static int FontSizeForLevel(int level);

  // Back to the app-start defaults of the static fields.
  static void ResetStatics();
};

}  // namespace game
