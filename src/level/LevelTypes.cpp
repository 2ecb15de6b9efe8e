/*
 * Makes the level's component classes known to the engine by name and connects them to the session
 * code. RegisterLevelTypes is the single entry point: it registers the manager through a helper,
 * binds the level host, registers the smaller components and finally hands over the callbacks that
 * clear static instances. Nothing is created here; what is stored are names, member pointers and
 * functions for later use. A class that is looked up by name, reached from the session and kept in
 * a static instance therefore has to appear in three places.
 */
#include "level/LevelTypes.h"

#include "level/EnemyGroup.h"
#include "level/GameplayManager.h"
#include "level/HintBanner.h"
#include "level/LevelCycleList.h"
#include "level/PauseMenu.h"
#include "level/ShootingControl.h"
#include "level/TeachingPace.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Statics.h"
#include "session/LevelHost.h"

namespace game {

namespace {

// Kept apart from RegisterLevelTypes because of its length. The whole body is one chained
// statement, so a new entry belongs before the closing semicolon, with fields, methods and the
// load hook in their present groups.
void RegisterGameplayManager() {
  using engine::ComponentRegistry;
  using GM = GameplayManager;
  // Each string repeats its member's name letter for letter, including spellings such as
  // levelSkipedMsg. Renaming a member stops the build here, but a changed string still compiles
  // and merely registers another name, so data that uses the old one no longer matches. The
  // counters that CreateEfx raises are fields too, so a value set through the registry is what
  // counting goes on from. popUpClosings has no entry and is known to C++ code only. OnLoaded
  // registers CycleLoaded as the manager's load hook.
  ComponentRegistry::Register<GM>("GameplayManager")
      .Field("vcam", &GM::vcam)
      .Field("mainCameraRef", &GM::mainCameraRef)
      .Field("cameraAtLevelEndRef", &GM::cameraAtLevelEndRef)
      .Field("camereReferenceForTouchInputs", &GM::camereReferenceForTouchInputs)
      .Field("mainSunLightObj", &GM::mainSunLightObj)
      .Field("extraSunLightObj", &GM::extraSunLightObj)
      .Field("allLevelGraphicParent", &GM::allLevelGraphicParent)
      .Field("levelGraphicsStartSpawnPosRef", &GM::levelGraphicsStartSpawnPosRef)
      .Field("waterBackgroundObj", &GM::waterBackgroundObj)
      .Field("All_Position_Reference_Objs_Parent", &GM::All_Position_Reference_Objs_Parent)
      .Field("LevelCompletedExplosionconfettiEfxPosRef",
             &GM::LevelCompletedExplosionconfettiEfxPosRef)
      .Field("bulletSpawnPosRef", &GM::bulletSpawnPosRef)
      .Field("bulletDirectionPosRef", &GM::bulletDirectionPosRef)
      .Field("coinCollectEndPosRef2d", &GM::coinCollectEndPosRef2d)
      .Field("coinCollectEndPosRef3d", &GM::coinCollectEndPosRef3d)
      .Field("skinMenuContentPosRefObj", &GM::skinMenuContentPosRefObj)
      .Field("currentLevelTxt", &GM::currentLevelTxt)
      .Field("levelAtGameplayTxt", &GM::levelAtGameplayTxt)
      .Field("totalCoinsTxt", &GM::totalCoinsTxt)
      .Field("collectedCoinsTxt", &GM::collectedCoinsTxt)
      .Field("collectedItemAsCoinTxt", &GM::collectedItemAsCoinTxt)
      .Field("reviveCountDownTxt", &GM::reviveCountDownTxt)
      .Field("popUpMsgTxt", &GM::popUpMsgTxt)
      .Field("passOrFailTxt", &GM::passOrFailTxt)
      .Field("XPercentCompletedTxt", &GM::XPercentCompletedTxt)
      .Field("cheerUpTxt", &GM::cheerUpTxt)
      .Field("cheerUpTxtBGImage", &GM::cheerUpTxtBGImage)
      .Field("playerLifeStatusBarFillImage", &GM::playerLifeStatusBarFillImage)
      .Field("canvasRef", &GM::canvasRef)
      .Field("loadingScreenParent", &GM::loadingScreenParent)
      .Field("mainMenuParent", &GM::mainMenuParent)
      .Field("settingMenuParent", &GM::settingMenuParent)
      .Field("skinsMenuParent", &GM::skinsMenuParent)
      .Field("levelsMenuParent", &GM::levelsMenuParent)
      .Field("popUpMsgParent", &GM::popUpMsgParent)
      .Field("levelPassFailMenuParent", &GM::levelPassFailMenuParent)
      .Field("reviveCountDownParent", &GM::reviveCountDownParent)
      .Field("PlayerLifeStatusParent", &GM::PlayerLifeStatusParent)
      .Field("playerLifeStatusBarParent", &GM::playerLifeStatusBarParent)
      .Field("collectedCoinsStatusParent", &GM::collectedCoinsStatusParent)
      .Field("collectedItemAsCoinStatusParent", &GM::collectedItemAsCoinStatusParent)
      .Field("cheerUpDialogueParent", &GM::cheerUpDialogueParent)
      .Field("settingOnBtn", &GM::settingOnBtn)
      .Field("settingOffBtn", &GM::settingOffBtn)
      .Field("soundOnBtn", &GM::soundOnBtn)
      .Field("soundOffBtn", &GM::soundOffBtn)
      .Field("vibrateOnBtn", &GM::vibrateOnBtn)
      .Field("vibrateOffBtn", &GM::vibrateOffBtn)
      .Field("randomColorSkinOnBtn", &GM::randomColorSkinOnBtn)
      .Field("randomColorSkinOffBtn", &GM::randomColorSkinOffBtn)
      .Field("randomColorSkinWatchAdBlockerImage", &GM::randomColorSkinWatchAdBlockerImage)
      .Field("skinBtn", &GM::skinBtn)
      .Field("colorFullSkinBtn", &GM::colorFullSkinBtn)
      .Field("tutorialTxt", &GM::tutorialTxt)
      .Field("gameNameTxt", &GM::gameNameTxt)
      .Field("unlockAllLevelsBtn", &GM::unlockAllLevelsBtn)
      .Field("nextLevelBtn", &GM::nextLevelBtn)
      .Field("reviveBtn", &GM::reviveBtn)
      .Field("coins2xBtn", &GM::coins2xBtn)
      .Field("skipLevelBtn", &GM::skipLevelBtn)
      .Field("replayBtn", &GM::replayBtn)
      .Field("axeAimImage", &GM::axeAimImage)
      .Field("speedMovingLinesEfx", &GM::speedMovingLinesEfx)
      .Field("quorrelFennickObj_Should_Be_Root_Obj", &GM::quorrelFennickObj_Should_Be_Root_Obj)
      .Field("levelCycle", &GM::levelCycle)
      .Field("lowLevelsGraphicsPrefabs", &GM::lowLevelsGraphicsPrefabs)
      .Field("playerSkinPrefabs", &GM::playerSkinPrefabs)
      .Field("userOnboardingObjs", &GM::userOnboardingObjs)
      .Field("ballPopEfx", &GM::ballPopEfx)
      .Field("coinsBlastEfx", &GM::coinsBlastEfx)
      .Field("fireBlastSmallEfx", &GM::fireBlastSmallEfx)
      .Field("fireBlastBigEfx", &GM::fireBlastBigEfx)
      .Field("plus_1_FlyTxtPrefab2D", &GM::plus_1_FlyTxtPrefab2D)
      .Field("cheerupFlyTxtPrefab2D", &GM::cheerupFlyTxtPrefab2D)
      .Field("xRewardFlyTxtPrefab2D", &GM::xRewardFlyTxtPrefab2D)
      .Field("coinGraphicPrefab2D", &GM::coinGraphicPrefab2D)
      .Field("bulletPrefab", &GM::bulletPrefab)
      .Field("LevelCompletedconfettiExplotionEfx", &GM::LevelCompletedconfettiExplotionEfx)
      .Field("progressBarColorGradient", &GM::progressBarColorGradient)
      .Field("fogColorGradient", &GM::fogColorGradient)
      .Field("skyColorMat", &GM::skyColorMat)
      .Field("collectedCoins", &GM::collectedCoins)
      .Field("collectedItemAsCoin", &GM::collectedItemAsCoin)
      .Field("rewardReachedByNumberX", &GM::rewardReachedByNumberX)
      .Field("progressBarColorNumber", &GM::progressBarColorNumber)
      .Field("reviveAnimationTime", &GM::reviveAnimationTime)
      .Field("canRevive", &GM::canRevive)
      .Field("can2xCoins", &GM::can2xCoins)
      .Field("canInitCheckRandomColorSkin", &GM::canInitCheckRandomColorSkin)
      .Field("selectedConfettiEfx", &GM::selectedConfettiEfx)
      .Field("statusShakeRange", &GM::statusShakeRange)
      .Field("currentSelectedPlayerSkinObject", &GM::currentSelectedPlayerSkinObject)
      .Field("currentlevelGraphicsObj", &GM::currentlevelGraphicsObj)
      .Field("xAxisSlowSpeed", &GM::xAxisSlowSpeed)
      .Field("yAxisSlowSpeed", &GM::yAxisSlowSpeed)
      .Field("xAxisNormalSpeed", &GM::xAxisNormalSpeed)
      .Field("yAxisNormalSpeed", &GM::yAxisNormalSpeed)
      .Field("cheerUpDialogues", &GM::cheerUpDialogues)
      .Field("noInternetMsg", &GM::noInternetMsg)
      .Field("adFailMsg", &GM::adFailMsg)
      .Field("levelsPurchasePassMsg", &GM::levelsPurchasePassMsg)
      .Field("coinsAddedMsg", &GM::coinsAddedMsg)
      .Field("levelSkipedMsg", &GM::levelSkipedMsg)
      .Field("lastLevelCompletedMsg", &GM::lastLevelCompletedMsg)
      .Field("playerskinscomingsoonMsg", &GM::playerskinscomingsoonMsg)
      .Method("PlayBtnFunc", &GM::PlayBtnFunc)
      .Method("RefreshCoinEndPosFromPixelToWorldFunc", &GM::RefreshCoinEndPosFromPixelToWorldFunc)
      .Method("MakeAimImageGreenFunc", &GM::MakeAimImageGreenFunc)
      .Method("MakeAimImageBlackFunc", &GM::MakeAimImageBlackFunc)
      .Method("SettingMenuOnBtnFunc", &GM::SettingMenuOnBtnFunc)
      .Method("SettingMenuOffBtnFunc", &GM::SettingMenuOffBtnFunc)
      .Method("SkinShowBtnFunc", &GM::SkinShowBtnFunc)
      .Method("SkinHideBtnFunc", &GM::SkinHideBtnFunc)
      .Method("LevelsShowBtnFunc", &GM::LevelsShowBtnFunc)
      .Method("LevelsHideBtnFunc", &GM::LevelsHideBtnFunc)
      .Method("ColorfullSkinUnlockedFunc", &GM::ColorfullSkinUnlockedFunc)
      .Method("UnlockAllLevelsBtnFunc", &GM::UnlockAllLevelsBtnFunc)
      .Method("LevelsPurchasePassFunc", &GM::LevelsPurchasePassFunc)
      .Method("LoadLevelsGraphicsFunc", &GM::LoadLevelsGraphicsFunc)
      .Method("BackgroundColorSetterFunc", &GM::BackgroundColorSetterFunc)
      .Method("DisableLevelEndGraphicsFunc", &GM::DisableLevelEndGraphicsFunc)
      .Method("EnableLevelEndGraphicsFunc", &GM::EnableLevelEndGraphicsFunc)
      .Method("LoadPlayerGraphicsFunc", &GM::LoadPlayerGraphicsFunc)
      .Method("RefreshVcamTargetObjFunc", &GM::RefreshVcamTargetObjFunc)
      .Method("LevelCompletedFunc", &GM::LevelCompletedFunc)
      .Method("GameoverCallFunc", &GM::GameoverCallFunc)
      .Method("ReviveBtnFunc", &GM::ReviveBtnFunc)
      .Method("coins2XBtnFunc", &GM::coins2XBtnFunc)
      .Method("skipLevelBtnFunc", &GM::skipLevelBtnFunc)
      .Method("ReviveAdPassFunc", &GM::ReviveAdPassFunc)
      .Method("Coins2XAdPassFunc", &GM::Coins2XAdPassFunc)
      .Method("SkipLevelAdPassFunc", &GM::SkipLevelAdPassFunc)
      .Method("AdFailFunc", &GM::AdFailFunc)
      .Method("NextLevelBtnFunc", &GM::NextLevelBtnFunc)
      .Method("ReplayBtnFunc", &GM::ReplayBtnFunc)
      .Method("PopUpMsgParentDisableFunc", &GM::PopUpMsgParentDisableFunc)
      .Method("SetPlayerSkinToConfettiFunc", &GM::SetPlayerSkinToConfettiFunc)
      .Method("ShakeMainCameraFunc", &GM::ShakeMainCameraFunc)
      .Method("CollectedCoinsStatusUpdateFunc", &GM::CollectedCoinsStatusUpdateFunc)
      .Method("FireBulletFunc", &GM::FireBulletFunc)
      .Method("SoundOnAndOffBtnFunc", &GM::SoundOnAndOffBtnFunc)
      .Method("VibrateOnAndOffBtnFunc", &GM::VibrateOnAndOffBtnFunc)
      .Method("RandomColorSkinBtnFunc", &GM::RandomColorSkinBtnFunc)
      .Method("GamePlayVibrate", &GM::GamePlayVibrate)
      .OnLoaded(&GM::CycleLoaded);
}

}  // namespace

// Has to run before anything looks up one of these component names and before session code calls
// through the level host, as both depend on what is stored here.
void RegisterLevelTypes() {
  using engine::ComponentRegistry;
  RegisterGameplayManager();
  // Lets session code reach the level through functions without naming its classes. The manager is
  // given as a lambda, so _instance() is asked at each use; a pointer taken now would stay fixed
  // while managers come and go. The entries are matched by position, so their order must follow
  // the receiving type. MeleeHeld and RangedHeld deserve care, since swapping two functions of the
  // same shape would still compile.
  BindLevelHost({[]() -> LevelHost* { return GameplayManager::_instance(); },
                 &ShootingControl::TakesPointer, &HintBanner::Show, &PauseMenu::ButtonBottomFromTop,
                 &TeachingPace::MeleeHeld, &TeachingPace::RangedHeld});

  // Only data is registered for this type: the list of templates can be filled by name, but no
  // method of it can be called that way.
  ComponentRegistry::Register<LevelCycleList>("LevelCycleList")
      .Field("templates", &LevelCycleList::templates);
  // The string is the key for the type and need not equal the C++ name as far as the compiler is
  // concerned. Keep it unchanged if the class is ever renamed, or content written with the old key
  // finds no type.
  ComponentRegistry::Register<EnemyGroup>("EnemyGroup").Field("onlyOnce", &EnemyGroup::onlyOnce);
  // Registers the pacing values alone. The functions that answer whether melee or ranged is held
  // back are not listed as methods, because they are reached through the level host bound above.
  ComponentRegistry::Register<TeachingPace>("TeachingPace")
      .Field("teachingLevel", &TeachingPace::teachingLevel)
      .Field("firstThrowWait", &TeachingPace::firstThrowWait)
      .Field("firstHoldWait", &TeachingPace::firstHoldWait);
  // Show is left out of the chain for the same reason: callers get it from the level host, while
  // the panel, the label and the display time are set as fields.
  ComponentRegistry::Register<HintBanner>("HintBanner")
      .Field("hintPanel", &HintBanner::hintPanel)
      .Field("hintTxt", &HintBanner::hintTxt)
      .Field("showSeconds", &HintBanner::showSeconds);
  using PM = PauseMenu;
  // The handlers are registered by name beside the objects they work with, so that a button can
  // refer to one by its string. A new button handler needs its own Method line, as one that exists
  // only in the class cannot be found by name. ButtonBottomFromTop goes through the level host
  // instead.
  ComponentRegistry::Register<PM>("PauseMenu")
      .Field("pausePanel", &PM::pausePanel)
      .Field("quitPanel", &PM::quitPanel)
      .Field("pauseBtn", &PM::pauseBtn)
      .Field("soundLabel", &PM::soundLabel)
      .Field("vibrateLabel", &PM::vibrateLabel)
      .Method("PauseBtnFunc", &PM::PauseBtnFunc)
      .Method("ResumeBtnFunc", &PM::ResumeBtnFunc)
      .Method("SoundBtnFunc", &PM::SoundBtnFunc)
      .Method("VibrateBtnFunc", &PM::VibrateBtnFunc)
      .Method("MainMenuBtnFunc", &PM::MainMenuBtnFunc)
      .Method("QuitBtnFunc", &PM::QuitBtnFunc)
      .Method("StayBtnFunc", &PM::StayBtnFunc);
  // These fields are tuning values and a hint, so shot speed, interval and reach can be changed in
  // content without a rebuild. TakesPointer, which the session side asks for, is bound with the
  // level host.
  ComponentRegistry::Register<ShootingControl>("ShootingControl")
      .Field("hint", &ShootingControl::hint)
      .Field("shotSpeed", &ShootingControl::shotSpeed)
      .Field("shotInterval", &ShootingControl::shotInterval)
      .Field("reach", &ShootingControl::reach);

  // A static reference lives longer than the scene object it names. Each class here that keeps one
  // in _mainInstance hands over a callback that empties it, so that after a reset no earlier
  // instance is still found. The lambdas capture nothing and act on the static at the time of the
  // call. A further class with such an instance needs a line here besides its component
  // registration.
  engine::Statics::Register("GameplayManager", [] { GameplayManager::_mainInstance.Reset(); });
  engine::Statics::Register("HintBanner", [] { HintBanner::_mainInstance.Reset(); });
  engine::Statics::Register("TeachingPace", [] { TeachingPace::_mainInstance.Reset(); });
  // PauseMenu passes its own function where the others reset one reference in a lambda. What is
  // cleared for it is decided inside the class, so a static added there belongs in ResetStatics
  // and this line can stay as it is.
  engine::Statics::Register("PauseMenu", &PauseMenu::ResetStatics);
  engine::Statics::Register("ShootingControl", [] { ShootingControl::_mainInstance.Reset(); });
}

}  // namespace game
