// GameplayManager: level start, per-frame work, the play button, delayed actions, scene reload,
// the internet check, and the main-menu buttons and settings toggles. Level assembly, the level
// end and the feedback effects are forwarded to their collaborators, by role.

#include "level/GameplayManager.h"

#include <string>

#include "level/HintBanner.h"
#include "level/LevelAssembler.h"
#include "level/LevelCycleList.h"
#include "level/LevelEndFlow.h"
#include "level/LevelFeedback.h"
#include "platform/camera/FreeLookCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/AuthoredRefs.h"
#include "platform/ui/Outline.h"
#include "player/LevelsVariables.h"
#include "player/PlayerController.h"
#include "player/ThrowAim.h"
#include "player/ThrowController.h"
#include "presentation/OrbitCameraShake.h"
#include "progression/LevelProgressHandler.h"
#include "progression/LevelsHandler.h"
#include "services/AdManager.h"
#include "services/OnlineChecks.h"
#include "services/SoundsAndSfxHandler.h"
#include "session/NamedTable.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector3;

constexpr float kWalkCameraDistance = 7.0f;
constexpr float kStandCameraDistance = 4.0f;

// Moves the object to world height 0, keeping x and z.
void DropToGround(const engine::Ref<engine::GameObject>& object) {
  if (!object) return;
  Vector3 position = object->transform()->position();
  position.y = 0.0f;
  object->transform()->SetPosition(position);
}

}  // namespace

void GameplayManager::Awake() {
  _mainInstance.Set(this);
}

// Takes over the template list of the loaded level cycle. If the cycle or its list component is
// missing, lowLevelsGraphicsPrefabs keeps what it already held.
void GameplayManager::CycleLoaded() {
  if (const engine::GameObject* cycle = levelCycle.get())
    if (const auto* list = cycle->GetComponent<LevelCycleList>())
      lowLevelsGraphicsPrefabs = list->templates;
}

// Prepares a fresh level in a fixed order: hide the overlays, reset the per-level state, build the
// level and the player, then put the settings on their buttons. A bonus level goes straight into
// play; any other waits for the play button. The state is reset first because the values in
// StaticChecks outlive a scene load and still describe the level before.
void GameplayManager::Start() {
  SetShown(axeAimImage, false);
  StartCoroutine(ShowLoadingScreenFor(1.0f));

  SetShown(canvasRef, true);
  SetShown(PlayerLifeStatusParent, false);
  SetShown(collectedCoinsStatusParent, false);
  SetShown(collectedItemAsCoinStatusParent, false);
  SetShown(cheerUpDialogueParent, false);
  SetShown(speedMovingLinesEfx, false);
  SetShown(playerLifeStatusBarParent, false);

  // Marks the RandomColorSkinBtnFunc call further down as the opening one, which makes no click
  // and puts up the blocker while the skin is locked. It must be set before that call, since the
  // call clears it.
  canInitCheckRandomColorSkin = true;
  StaticChecks::isLevelFinish = false;
  canRevive = true;
  revivePaidOut = false;
  can2xCoins = true;
  StaticChecks::canCheckForGameOver = true;
  collectedCoins = 0;
  collectedItemAsCoin = 0;
  rewardReachedByNumberX = 0;
  StaticChecks::isGoalCompleted = false;
  if (playerLifeStatusBarFillImage) playerLifeStatusBarFillImage->fillAmount = 1.0f;

  RefreshCoinEndPosFromPixelToWorldFunc();
  LoadLevelsGraphicsFunc();
  LoadPlayerGraphicsFunc();

  // Each setting is passed its own current value, so the sound and vibration calls see no change:
  // they neither click nor save, and only bring the buttons, and the sound, in line with the
  // setting.
  SoundOnAndOffBtnFunc(StaticChecks::musicOnOrOff);
  VibrateOnAndOffBtnFunc(StaticChecks::vibrateOnOrOff);
  RandomColorSkinBtnFunc(StaticChecks::isRandomColorsSkinSelected);

  const std::string levelLabel = "Level " + std::to_string(StaticChecks::currentLevel);
  SetText(levelAtGameplayTxt, levelLabel);
  SetShown(levelAtGameplayTxt, false);

  // A bonus level presses play by itself. The routine this starts reads currentlevelGraphicsObj,
  // so it has to stay after the level is loaded.
  if (StaticChecks::IsBonusLevel == 1) {
    PlayBtnFunc();
    SetShown(collectedCoinsStatusParent, true);
  } else {
    SetText(currentLevelTxt, levelLabel);
    SetShown(collectedCoinsStatusParent, false);
  }

  cheerUpDialogues = {"SMOOTH!",    "PERFECT!",   "AMAZING!", "NICE!",    "AWESOME!", "BRILIANT!",
                      "EXCELLENT!", "FANTASTIC!", "GREAT!",   "PERFECT!", "SUPERBB!", "WOOOOW!"};

  if (!StaticChecks::testingKPINoAds)
    if (AdManager* ads = AdManager::_instance()) ads->FetchRewardedVideoAdsFunc();

  if (StaticChecks::canCollectAnalyticsData) {
    if (StaticChecks::isTestingWithQuorrel) {
      SetShown(quorrelFennickObj_Should_Be_Root_Obj, true);
    } else {
      SetShown(quorrelFennickObj_Should_Be_Root_Obj, false);
      engine::Sdk::Current().Analytics().Initialize();
    }
  }

  // The flag is static and survives a scene reload, so it is cleared as it is used; otherwise the
  // pop-up would return at every level start.
  if (StaticChecks::canShowLevelSkipPopup) {
    StaticChecks::canShowLevelSkipPopup = false;
    ShowPopUp(PopUp::LevelSkipped);
  }

  if (StaticChecks::currentLevel == 1)
    for (const auto& object : userOnboardingObjs) SetShown(object, false);
}

void GameplayManager::Update() {
  SetText(totalCoinsTxt, std::to_string(StaticChecks::totalCoins));
  CollectedCoinsStatusUpdateFunc();

  if (engine::Input::GetKeyDown(engine::KeyCode::P)) {
    StaticChecks::isLevelFinish = true;
    StaticChecks::canManualControl = false;
    StartCoroutine(LevelEndRewardResultFunc());
  }

  AimCheckFunc();
  CameraDistanceFunc();
}

// The marker is green exactly when a throw released now lands on a live target: the test and
// the throw share one ray and one solved flight (ThrowAim).
void GameplayManager::AimCheckFunc() {
  const ThrowAim* aim = ThrowAim::Current();
  if (aim && aim->green())
    MakeAimImageGreenFunc();
  else
    MakeAimImageBlackFunc();
}

namespace {

void PaintAimMarker(const engine::Ref<engine::Image>& marker, const Color& color) {
  if (!marker) return;
  marker->color = color;
  if (auto* outline = marker->gameObject()->GetComponent<engine::Outline>())
    outline->effectColor = color;
}

}  // namespace

// Besides the colour, this sets the camera's turning speed: slow while a throw is being aimed at a
// live target, normal otherwise. The choice is made again from Update, so the speed returns to
// normal in the first frame in which aiming ends or the target is lost.
void GameplayManager::MakeAimImageGreenFunc() {
  PaintAimMarker(axeAimImage, Color{0.0f, 1.0f, 0.0f, 1.0f});
  if (!vcam) return;
  const ThrowController* thrower = ThrowController::_instance();
  const bool slow = thrower && thrower->aiming;
  vcam->xAxis.maxSpeed = slow ? xAxisSlowSpeed : xAxisNormalSpeed;
  vcam->yAxis.maxSpeed = slow ? yAxisSlowSpeed : yAxisNormalSpeed;
}

void GameplayManager::MakeAimImageBlackFunc() {
  PaintAimMarker(axeAimImage, Color{0.0f, 0.0f, 0.0f, 1.0f});
  if (!vcam) return;
  // Undoes the slowing that MakeAimImageGreenFunc may have set; without this the camera would stay
  // slow once the marker left a target.
  vcam->xAxis.maxSpeed = xAxisNormalSpeed;
  vcam->yAxis.maxSpeed = yAxisNormalSpeed;
}

void GameplayManager::CameraDistanceFunc() {
  if (!vcam) return;
  auto* rigCollider = vcam->gameObject()->GetComponent<engine::FreeLookCollider>();
  if (!rigCollider) return;
  const PlayerController* player = PlayerController::_instance();
  // Both flags are needed: a walk may be ordered while the character cannot start yet, and until
  // canStartToMove is set the camera keeps the standing distance.
  const bool walking = PlayerController::isMovingToNextPoint && player && player->canStartToMove;
  const float goal = walking ? kWalkCameraDistance : kStandCameraDistance;
  // Closes a share of the remaining gap each frame, equal to the frame time. From 4 towards 7 with
  // a 0.02 s frame, the first step gives 4 + 3 * 0.02 = 4.06 and the next about 4.119, so the move
  // slows as it nears the goal.
  rigCollider->minimumDistanceFromTarget =
      engine::Mathf::Lerp(rigCollider->minimumDistanceFromTarget, goal, engine::Time::deltaTime());
}

void GameplayManager::RefreshCoinEndPosFromPixelToWorldFunc() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera || !coinCollectEndPosRef2d || !coinCollectEndPosRef3d) return;
  const Vector3 pixel = coinCollectEndPosRef2d->transform()->position();
  // The point lies 10 units in front of the camera, at the 2D marker's pixel. It is worked out for
  // the camera's pose at this moment, so it has to be refreshed if the camera moves.
  coinCollectEndPosRef3d->transform()->SetPosition(
      camera->ScreenToWorldPoint({pixel.x, pixel.y, 10.0f}));
}

// Starts play, whether pressed by the player or called from Start for a bonus level. The HUD is
// switched over under the loading screen; control is handed over only at the end of
// StartPlayAfterLoading.
void GameplayManager::PlayBtnFunc() {
  SetShown(loadingScreenParent, true);
  SoundsAndSfxHandler::ButtonClickSFXPlay();

  SendProgressionEvent(engine::ProgressionStatus::Start);

  const auto& keys = progressBarColorGradient.colorKeys();
  // An empty gradient has no key to index, so the progress bar is then neither coloured nor
  // enabled, but play still starts.
  if (keys.empty()) {
    engine::Log::Write("GameplayManager: progressBarColorGradient has no colour keys");
  } else {
    // The result is used directly as an index into the keys, so it must lie between 0 and the key
    // count minus 1.
    progressBarColorNumber =
        FindSerialwiseNumOfXByRoutineOfX(StaticChecks::currentLevel, static_cast<int>(keys.size()));
    if (LevelProgressHandler* bar = LevelProgressHandler::_instance()) {
      bar->LevelProgressBarSetSingleColorFunc(keys[progressBarColorNumber].color);
      bar->EnableProgressBar();
    }
  }

  SetShown(collectedCoinsStatusParent, true);
  SetShown(collectedItemAsCoinStatusParent, true);
  SetShown(mainMenuParent, false);

  SetPlayerSkinToConfettiFunc();

  StartCoroutine(StartPlayAfterLoading(0.0f));
}

engine::Coroutine GameplayManager::DelayGameplayManager(std::string purpose, float delaytime) {
  using Job = engine::Coroutine (GameplayManager::*)(float);
  // Maps the purpose string to a routine. The rows share one signature, a single float, which is
  // why StartPlayAfterLoading carries a parameter it does not use.
  static constexpr NamedTable<Job, 4> kJobs{{
      {"initialisation", &GameplayManager::ShowLoadingScreenFor},
      {"gameStart", &GameplayManager::StartPlayAfterLoading},
      {"revive", &GameplayManager::ReviveCountDown},
      {"autoOffPopUpPanel", &GameplayManager::ClosePopUpAfter},
  }};
  return RunNamedJob(*this, kJobs, purpose, "GameplayManager delayed action", delaytime);
}

engine::Coroutine GameplayManager::ShowLoadingScreenFor(float seconds) {
  SetShown(loadingScreenParent, true);
  co_await engine::WaitForSeconds{seconds};
  SetShown(loadingScreenParent, false);
}

engine::Coroutine GameplayManager::StartPlayAfterLoading(float /*seconds*/) {
  // The wait is fixed, so a delay passed along with gameStart has no effect.
  co_await engine::WaitForSeconds{0.3f};
  SetShown(loadingScreenParent, false);
  const LevelsVariables* level =
      currentlevelGraphicsObj ? currentlevelGraphicsObj->GetComponent<LevelsVariables>() : nullptr;
  if (level && level->isBossLevel)
    if (OrbitCameraShake* shake = OrbitCameraShake::_instance()) shake->DoShake();
  // Comes last, so the player gets no manual control from here while the loading screen still
  // covers the level.
  StaticChecks::canManualControl = true;
}

// Shows 3, 2 and 1 and then the start text, each for secondsPerCount, so the character revives
// after four waits: at 1 s per count, 4 s after the start. Control returns only after the revive.
engine::Coroutine GameplayManager::ReviveCountDown(float secondsPerCount) {
  SetShown(reviveCountDownParent, true);
  int count = 3;
  SetText(reviveCountDownTxt, std::to_string(count));
  while (true) {
    co_await engine::WaitForSeconds{secondsPerCount};
    --count;
    if (count <= 0) break;
    SetText(reviveCountDownTxt, std::to_string(count));
  }
  SetText(reviveCountDownTxt, "G0");
  co_await engine::WaitForSeconds{secondsPerCount};
  SetText(reviveCountDownTxt, "");
  SetShown(reviveCountDownParent, false);
  if (PlayerController* player = PlayerController::_instance()) player->PlayerReviveSuccessFunc();
  StaticChecks::canManualControl = true;
}

engine::Coroutine GameplayManager::ClosePopUpAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  PopUpMsgParentDisableFunc();
}

engine::Coroutine GameplayManager::LoadSceneCustom(int /*sceneNumber*/) {
  // Every level is a fresh load of the game scene, whatever number was asked for.
  constexpr int kGameSceneBuildIndex = 1;
  // If no load is returned, the wait below ends at once instead of hanging. The condition holds
  // its own copy of the handle.
  auto load = engine::Engine::Current()->LoadSceneAsync(kGameSceneBuildIndex);
  // A named awaiter: GCC destroys a temporary one twice when the load ends this routine's host.
  engine::WaitUntil loaded{[load] { return !load || load->isDone; }};
  co_await loaded;
}

bool GameplayManager::HasInternetConnection() {
  // The game:: prefix is needed: the bare name would find this member function and call it without
  // end.
  return game::HasInternetConnection();
}

void GameplayManager::SettingMenuOnBtnFunc() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  // The on and off buttons of a setting share one position, as ApplyOnOffSetting shows only one of
  // the two. Sound sits on the left, vibration on the right.
  PlaceAnchored(soundOffBtn, {-150.0f, 500.0f});
  PlaceAnchored(soundOnBtn, {-150.0f, 500.0f});
  PlaceAnchored(vibrateOffBtn, {150.0f, 500.0f});
  PlaceAnchored(vibrateOnBtn, {150.0f, 500.0f});
  SetShown(settingOnBtn, false);
  SetShown(settingOffBtn, true);
  SetShown(settingMenuParent, true);
}

void GameplayManager::SettingMenuOffBtnFunc() {
  SoundsAndSfxHandler::CloseBtnSFXPlay();
  SetShown(settingOffBtn, false);
  SetShown(settingOnBtn, true);
  SetShown(settingMenuParent, false);
}

namespace {

// The main menu's level label is a text on a backing of its own.
void ShowLevelLabel(const engine::Ref<engine::Text>& label, bool shown) {
  if (!label) return;
  // The backing is switched with the label, or an empty plate would stay behind; a label without a
  // parent is switched by itself.
  engine::Transform* backing = label->transform()->parent();
  (backing ? backing->gameObject() : label->gameObject())->SetActive(shown);
}

}  // namespace

void GameplayManager::SkinShowBtnFunc() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  DropToGround(skinMenuContentPosRefObj);
  SetShown(skinsMenuParent, true);
  SetShown(settingOnBtn, false);
  SetShown(settingOffBtn, false);
  SetShown(skinBtn, false);
  SetShown(colorFullSkinBtn, false);
  SetShown(tutorialTxt, false);
  SetShown(gameNameTxt, false);
  ShowLevelLabel(currentLevelTxt, false);  // the character stands there in the skin it wears
}

void GameplayManager::SkinHideBtnFunc() {
  SoundsAndSfxHandler::CloseBtnSFXPlay();
  DropToGround(skinMenuContentPosRefObj);
  SetShown(skinsMenuParent, false);
  SetShown(settingOnBtn, true);
  SetShown(settingOffBtn, false);
  SetShown(skinBtn, true);
  SetShown(colorFullSkinBtn, false);
  SetShown(tutorialTxt, true);
  if (tutorialTxt) engine::Tween::Resume(*tutorialTxt);
  SetShown(gameNameTxt, true);
  ShowLevelLabel(currentLevelTxt, true);
  // SkinShowBtnFunc hides the settings buttons but not the settings panel, so a panel left open is
  // closed here and the buttons return to their closed state.
  SettingMenuOffBtnFunc();
}

void GameplayManager::LevelsShowBtnFunc() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  SetShown(levelsMenuParent, true);
}

void GameplayManager::LevelsHideBtnFunc() {
  SoundsAndSfxHandler::CloseBtnSFXPlay();
  SetShown(levelsMenuParent, false);
}

void GameplayManager::UnLockAllLevelsBtnEnableOrDisableFunc(bool canActive) {
  SetShown(unlockAllLevelsBtn, canActive);
}

void GameplayManager::UnlockAllLevelsBtnFunc() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  // Offline, the press only clicks and nothing is unlocked.
  if (HasInternetConnection()) LevelsPurchasePassFunc();
}

void GameplayManager::LevelsPurchasePassFunc() {
  // The pop-up reports the unlock only once it has happened.
  LevelsHandler* levels = LevelsHandler::_instance();
  if (!levels) {
    engine::Log::Write("GameplayManager: no level menu to unlock the levels of");
    return;
  }
  if (levels->UnlockAllLevelsFunc()) ShowPopUp(PopUp::PurchasePassLevels);
}

namespace {

// A saved on/off setting pressed to `value`: a change clicks (under the old setting), is stored
// and saved; then the pair of buttons shows the setting. False for a value other than 0 or 1.
bool ApplyOnOffSetting(int& setting, int value, const char* key,
                       const engine::Ref<engine::GameObject>& onBtn,
                       const engine::Ref<engine::GameObject>& offBtn) {
  // Only a real change clicks and is saved. With the setting at 1 and a value of 0, it clicks,
  // stores 0, hides the on button and shows the off button; a second 0 only refreshes the buttons.
  if (value != setting) {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    setting = value;
    engine::SettingsStore::Current().SetInt(key, value);
  }
  if (setting != 0 && setting != 1) return false;
  SetShown(onBtn, setting == 1);
  SetShown(offBtn, setting == 0);
  return true;
}

}  // namespace

void GameplayManager::SoundOnAndOffBtnFunc(int musicValue) {
  // The sound is applied even when the value is unchanged, so the call from Start puts the current
  // setting into effect.
  if (ApplyOnOffSetting(StaticChecks::musicOnOrOff, musicValue, "musicOnOrOff", soundOnBtn,
                        soundOffBtn))
    SoundsAndSfxHandler::ApplySoundSetting(StaticChecks::musicOnOrOff);
}

void GameplayManager::VibrateOnAndOffBtnFunc(int vibrateValue) {
  ApplyOnOffSetting(StaticChecks::vibrateOnOrOff, vibrateValue, "vibrateOnOrOff", vibrateOnBtn,
                    vibrateOffBtn);
}

// Works in two modes. The first call after Start is silent and, while the skin is locked, shows
// the blocker image and leaves the selection alone. Later calls click, and while the skin is
// locked they do nothing else.
void GameplayManager::RandomColorSkinBtnFunc(int randomSkinValue) {
  if (canInitCheckRandomColorSkin) {
    canInitCheckRandomColorSkin = false;
    if (!StaticChecks::isRandomColorsSkinUnlocked) {
      SetShown(randomColorSkinWatchAdBlockerImage, true);
      return;
    }
  } else {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    if (!StaticChecks::isRandomColorsSkinUnlocked) return;
  }
  StaticChecks::isRandomColorsSkinSelected = randomSkinValue;
  SetShown(randomColorSkinWatchAdBlockerImage, false);
  if (randomSkinValue != 0 && randomSkinValue != 1) return;
  SetShown(randomColorSkinOnBtn, randomSkinValue == 1);
  SetShown(randomColorSkinOffBtn, randomSkinValue == 0);
}

void GameplayManager::ColorfullSkinUnlockedFunc() {
  // Unlocked first, because RandomColorSkinBtnFunc returns early while the skin is locked and
  // would then not select it.
  StaticChecks::isRandomColorsSkinUnlocked = true;
  RandomColorSkinBtnFunc(1);
}

}  // namespace game

namespace game {

// Level assembly and theming.

int GameplayManager::FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX) {
  return LevelAssembler::FindSerialwiseNumOfXByRoutineOfX(serialwiseNumOfX, routineOfX);
}
void GameplayManager::LoadLevelsGraphicsFunc() {
  // The assembler is a temporary, gone when the call returns, so whatever must last has to be kept
  // on the manager it is given.
  LevelAssembler(*this).LoadLevelGraphics();
}
void GameplayManager::BackgroundColorSetterFunc() {
  LevelAssembler(*this).ApplyTheme();
}
void GameplayManager::DisableLevelEndGraphicsFunc() {
  LevelAssembler(*this).ShowRewardZone(false);
}
void GameplayManager::EnableLevelEndGraphicsFunc() {
  LevelAssembler(*this).ShowRewardZone(true);
  HintBanner::ShowRewardTargetHint();
}
void GameplayManager::LoadPlayerGraphicsFunc() {
  LevelAssembler(*this).LoadPlayerGraphics();
}
void GameplayManager::RefreshVcamTargetObjFunc() {}

// Level end, rewards, game over and revive.

engine::Coroutine GameplayManager::LevelEndRewardResultFunc() {
  // A static function given the manager, not a method run on a temporary LevelEndFlow: the routine
  // goes on after this call returns, when such an object would already be destroyed.
  return LevelEndFlow::RewardResult(*this);
}
void GameplayManager::LevelCompletedFunc() {
  LevelEndFlow(*this).LevelCompleted();
}
void GameplayManager::GameoverCallFunc() {
  LevelEndFlow(*this).GameoverCall();
}
engine::Coroutine GameplayManager::GameOverFunc() {
  return LevelEndFlow::GameOver(*this);
}
engine::Coroutine GameplayManager::ReviveTimerFunc() {
  return LevelEndFlow::ReviveTimer(*this);
}
void GameplayManager::ReviveBtnFunc() {
  LevelEndFlow(*this).ReviveBtn();
}
void GameplayManager::coins2XBtnFunc() {
  LevelEndFlow(*this).Coins2XBtn();
}
void GameplayManager::skipLevelBtnFunc() {
  LevelEndFlow(*this).SkipLevelBtn();
}
void GameplayManager::ReviveAdPassFunc() {
  LevelEndFlow(*this).ReviveAdPass();
}
void GameplayManager::Coins2XAdPassFunc() {
  LevelEndFlow(*this).Coins2XAdPass();
}
void GameplayManager::SkipLevelAdPassFunc() {
  LevelEndFlow(*this).SkipLevelAdPass();
}
void GameplayManager::AdFailFunc() {
  LevelEndFlow(*this).AdFail();
}
void GameplayManager::NextLevelBtnFunc() {
  LevelEndFlow(*this).NextLevelBtn();
}
void GameplayManager::ReplayBtnFunc() {
  LevelEndFlow(*this).ReplayBtn();
}
void GameplayManager::SendProgressionEvent(engine::ProgressionStatus status) {
  LevelEndFlow::SendProgressionEvent(status);
}

// HUD messages and feedback effects.

void GameplayManager::CreateEfxFunc(engine::Vector3 _position, std::string purpose) {
  // String names are turned into an Effect here, for callers such as the small enemy with its
  // plus_50_flytext; a name that is not found creates nothing.
  if (std::optional<Effect> effect =
          FindNamedOrLog(kEffectNames, purpose, "GameplayManager effect"))
    CreateEffect(_position, *effect);
}
void GameplayManager::GamePlayVibrate(int vibratePercentage) {
  LevelFeedback(*this).Vibrate(vibratePercentage);
}
void GameplayManager::PopUpMsgParentEnableFunc(std::string purpose) {
  LevelFeedback(*this).ShowPopUp(LevelFeedback::PopUpNamed(purpose));
}
void GameplayManager::PopUpMsgParentDisableFunc() {
  LevelFeedback(*this).HidePopUp();
}
engine::Coroutine GameplayManager::ShowConfettiBlast() {
  return LevelFeedback::ConfettiBlast(*this);
}
void GameplayManager::SetPlayerSkinToConfettiFunc() {
  selectedConfettiEfx = 5;
}
void GameplayManager::ShakeMainCameraFunc() {
  LevelFeedback(*this).ShakeMainCamera();
}
void GameplayManager::PlayerLifeStatusBarRefreshFunc(bool isIncrease) {
  LevelFeedback(*this).RefreshLifeBar(isIncrease);
}
void GameplayManager::CollectedCoinsStatusUpdateFunc() {
  // Called from Update, so the counters follow the collected amounts without any change having to
  // announce itself.
  LevelFeedback(*this).RefreshCollectedCounters();
}
engine::Coroutine GameplayManager::ShowRandomCheerUpTextFunc() {
  return LevelFeedback::RandomCheerUp(*this);
}
void GameplayManager::FireBulletFunc() {
  LevelFeedback(*this).FireBullet();
}

}  // namespace game
