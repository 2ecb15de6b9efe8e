/*
 * Ties the progress bar, the level menu and the skins menu to the engine by name, and hands over a
 * reset function for their static state. Each string is paired by hand with a member pointer, so
 * renaming a member in C++ leaves its registered name unchanged, and a new field or method has no
 * name until a line is added. Whatever looks members up by these names depends on their exact
 * spelling, odd spellings included.
 */
#include "progression/ProgressionTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Statics.h"
#include "progression/LevelProgressHandler.h"
#include "progression/LevelsHandler.h"
#include "progression/SkinsHandler.h"

namespace game {

void RegisterProgressionTypes() {
  using engine::ComponentRegistry;
  // The names repeat the enumerators letter for letter; a theme added to the enum needs its own
  // pair here to have a name.
  ComponentRegistry::RegisterEnum<ProgressBarTheme>(
      {{"thememultiColorStyleZero0", ProgressBarTheme::thememultiColorStyleZero0},
       {"themeSingleColorStyleOne1", ProgressBarTheme::themeSingleColorStyleOne1},
       {"themeSingleColorStyleTwo2", ProgressBarTheme::themeSingleColorStyleTwo2}});

  using H = LevelProgressHandler;
  // The colour call, LevelProgressBarSetSingleColorFunc, has no entry, so it can be reached from
  // C++ but not by name. The last two fields are given fresh values in Start, which replace
  // anything loaded through them.
  ComponentRegistry::Register<H>("LevelProgressHandler")
      .Field("fillTime", &H::fillTime)
      .Field("levelProgressBarParent", &H::levelProgressBarParent)
      .Field("levelProgressBarCurrentLevelTxt", &H::levelProgressBarCurrentLevelTxt)
      .Field("levelProgressBarNextLevelTxt", &H::levelProgressBarNextLevelTxt)
      .Field("levelProgressBarCurrentLevelImage", &H::levelProgressBarCurrentLevelImage)
      .Field("levelProgressBarNextLevelImage", &H::levelProgressBarNextLevelImage)
      .Field("levelProgressBarFillImage", &H::levelProgressBarFillImage)
      .Field("levelProgressBarUnFillImage", &H::levelProgressBarUnFillImage)
      .Field("lastLevelImage", &H::lastLevelImage)
      .Field("currentLevelTxtOutline", &H::currentLevelTxtOutline)
      .Field("nextLevelTxtOutline", &H::nextLevelTxtOutline)
      .Field("filledLevelBlockImages", &H::filledLevelBlockImages)
      .Field("unfilledLevelBlockImages", &H::unfilledLevelBlockImages)
      .Field("currentLevelBlockImages", &H::currentLevelBlockImages)
      .Field("isOneBlockOfLevel", &H::isOneBlockOfLevel)
      .Field("currentBlockCountForInitialProgress", &H::currentBlockCountForInitialProgress)
      .Method("EnableProgressBar", &H::EnableProgressBar)
      .Method("DisableAllBlocksProgressFunc", &H::DisableAllBlocksProgressFunc)
      .Method("UpdateBlocksProgressFunc", &H::UpdateBlocksProgressFunc);

  // Static fields outlive the component that uses them. This puts back the fill target, the theme
  // and the cached instance; being a static function, it needs no live bar.
  engine::Statics::Register("LevelProgressHandler", &H::ResetStatics);

  using L = LevelsHandler;
  // LevelSelectBtnFunc takes the level number, counted from 1, not the button's index.
  // UnlockAllLevelsFunc is left without a name; its bool result is meant for a C++ caller.
  ComponentRegistry::Register<L>("LevelsHandler")
      .Field("levelBtnParents", &L::levelBtnParents)
      .Field("levelButtons", &L::levelButtons)
      .Field("levelButtonCount", &L::levelButtonCount)
      .Field("buttonFaces", &L::buttonFaces)
      .Field("buttonEdges", &L::buttonEdges)
      .Method("LevelSelectBtnFunc", &L::LevelSelectBtnFunc)
      .Method("RefreshLevels", &L::RefreshLevels)
      .Method("IsAllLevelsUnlockedCheckFunc", &L::IsAllLevelsUnlockedCheckFunc);
  engine::Statics::Register("LevelsHandler", &L::ResetStatics);

  using S = SkinsHandler;
  // SkinSelectBtnFunc counts from 0, unlike the level menu's method, because skin 0 is the one
  // owned from the start.
  ComponentRegistry::Register<S>("SkinsHandler")
      .Field("AutoSkinUnlockedPopUpParent", &S::AutoSkinUnlockedPopUpParent)
      .Field("AutoSkinUnlockedPictureParent", &S::AutoSkinUnlockedPictureParent)
      .Field("purchaseQuestionParent", &S::purchaseQuestionParent)
      .Field("purchaseQuestionTxt", &S::purchaseQuestionTxt)
      .Field("playerSkinBtnParents", &S::playerSkinBtnParents)
      .Method("SkinSelectBtnFunc", &S::SkinSelectBtnFunc)
      .Method("ConfirmPurchaseBtnFunc", &S::ConfirmPurchaseBtnFunc)
      .Method("CancelPurchaseBtnFunc", &S::CancelPurchaseBtnFunc)
      .Method("SelectAutoUnlockedSkinBtnFunc", &S::SelectAutoUnlockedSkinBtnFunc)
      .Method("IsAllSkinsUnlockedCheckFunc", &S::IsAllSkinsUnlockedCheckFunc);
  engine::Statics::Register("SkinsHandler", &S::ResetStatics);
  // Clears just the cached level menu; the entry under the menu's own name also empties the unlock
  // flags.
  engine::Statics::Register("SingleInstances", [] { LevelsHandler::_mainInstance.Reset(); });
}

}  // namespace game
