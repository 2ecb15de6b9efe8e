#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/math/Gradient.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/LevelHost.h"

namespace game {

// The hub of one level attempt: HUD and menus, level assembly and theme, the play button,
// the per-frame aim check, level end, game over and revive, and the feedback effects.
// One lives in the game scene, which is loaded afresh for every level.
class GameplayManager : public engine::Behaviour, public LevelHost {
  ENGINE_COMPONENT(GameplayManager)

  static inline engine::SingleInstance<GameplayManager> _mainInstance;
  static GameplayManager* _instance() { return _mainInstance.Get(); }

  // Orbit-camera rig (its object also carries the rig's collider extension).
  engine::Ref<engine::FreeLookCamera> vcam;

  // Cameras.
  engine::Ref<engine::GameObject> mainCameraRef;
  engine::Ref<engine::GameObject> cameraAtLevelEndRef;
  engine::Ref<engine::GameObject> camereReferenceForTouchInputs;

  // Lights.
  engine::Ref<engine::GameObject> mainSunLightObj;
  engine::Ref<engine::GameObject> extraSunLightObj;

  // Level placement.
  engine::Ref<engine::GameObject> allLevelGraphicParent;
  engine::Ref<engine::GameObject> levelGraphicsStartSpawnPosRef;
  engine::Ref<engine::GameObject> waterBackgroundObj;

  // Position references.
  engine::Ref<engine::GameObject> All_Position_Reference_Objs_Parent;
  engine::Ref<engine::GameObject> LevelCompletedExplosionconfettiEfxPosRef;
  engine::Ref<engine::GameObject> bulletSpawnPosRef;
  engine::Ref<engine::GameObject> bulletDirectionPosRef;
  engine::Ref<engine::GameObject> coinCollectEndPosRef2d;
  engine::Ref<engine::GameObject> coinCollectEndPosRef3d;
  engine::Ref<engine::GameObject> skinMenuContentPosRefObj;

  // HUD and menu texts and images.
  engine::Ref<engine::Text> currentLevelTxt;
  engine::Ref<engine::Text> levelAtGameplayTxt;
  engine::Ref<engine::Text> totalCoinsTxt;
  engine::Ref<engine::Text> collectedCoinsTxt;
  engine::Ref<engine::Text> collectedItemAsCoinTxt;
  engine::Ref<engine::Text> reviveCountDownTxt;
  engine::Ref<engine::Text> popUpMsgTxt;
  engine::Ref<engine::Text> passOrFailTxt;
  engine::Ref<engine::Text> XPercentCompletedTxt;
  engine::Ref<engine::Text> cheerUpTxt;
  engine::Ref<engine::Image> cheerUpTxtBGImage;
  engine::Ref<engine::Image> playerLifeStatusBarFillImage;

  // Panels.
  engine::Ref<engine::GameObject> canvasRef;
  engine::Ref<engine::GameObject> loadingScreenParent;
  engine::Ref<engine::GameObject> mainMenuParent;
  engine::Ref<engine::GameObject> settingMenuParent;
  engine::Ref<engine::GameObject> skinsMenuParent;
  engine::Ref<engine::GameObject> levelsMenuParent;
  engine::Ref<engine::GameObject> popUpMsgParent;
  engine::Ref<engine::GameObject> levelPassFailMenuParent;
  engine::Ref<engine::GameObject> reviveCountDownParent;
  engine::Ref<engine::GameObject> PlayerLifeStatusParent;
  engine::Ref<engine::GameObject> playerLifeStatusBarParent;
  engine::Ref<engine::GameObject> collectedCoinsStatusParent;
  engine::Ref<engine::GameObject> collectedItemAsCoinStatusParent;
  engine::Ref<engine::GameObject> cheerUpDialogueParent;

  // Main-menu buttons and pieces.
  engine::Ref<engine::GameObject> settingOnBtn;
  engine::Ref<engine::GameObject> settingOffBtn;
  engine::Ref<engine::GameObject> soundOnBtn;
  engine::Ref<engine::GameObject> soundOffBtn;
  engine::Ref<engine::GameObject> vibrateOnBtn;
  engine::Ref<engine::GameObject> vibrateOffBtn;
  engine::Ref<engine::GameObject> randomColorSkinOnBtn;
  engine::Ref<engine::GameObject> randomColorSkinOffBtn;
  engine::Ref<engine::GameObject> randomColorSkinWatchAdBlockerImage;
  engine::Ref<engine::GameObject> skinBtn;
  engine::Ref<engine::GameObject> colorFullSkinBtn;
  engine::Ref<engine::GameObject> tutorialTxt;
  engine::Ref<engine::GameObject> gameNameTxt;
  engine::Ref<engine::GameObject> unlockAllLevelsBtn;
  // Level-end panel.
  engine::Ref<engine::GameObject> nextLevelBtn;
  engine::Ref<engine::GameObject> reviveBtn;   // carries a fill image
  engine::Ref<engine::GameObject> coins2xBtn;  // carries a Button
  engine::Ref<engine::GameObject> skipLevelBtn;
  engine::Ref<engine::GameObject> replayBtn;
  // The aim marker: an image with an Outline on the same object.
  engine::Ref<engine::Image> axeAimImage;
  engine::Ref<engine::GameObject> speedMovingLinesEfx;
  engine::Ref<engine::GameObject> quorrelFennickObj_Should_Be_Root_Obj;

  // Level and skin templates. The level templates come from the cycle prefab (a
  // `LevelCycleList`) when the scene names one, else from the list itself.
  engine::Ref<engine::GameObject> levelCycle;
  std::vector<engine::Ref<engine::GameObject>> lowLevelsGraphicsPrefabs;
  // Once the scene has set the fields: the cycle prefab's templates become the list.
  void CycleLoaded();
  std::vector<engine::Ref<engine::GameObject>> playerSkinPrefabs;

  // Objects hidden on level 1.
  std::vector<engine::Ref<engine::GameObject>> userOnboardingObjs;

  // Effect templates.
  engine::Ref<engine::GameObject> ballPopEfx;
  engine::Ref<engine::GameObject> coinsBlastEfx;
  engine::Ref<engine::GameObject> fireBlastSmallEfx;
  engine::Ref<engine::GameObject> fireBlastBigEfx;
  engine::Ref<engine::GameObject> plus_1_FlyTxtPrefab2D;
  engine::Ref<engine::GameObject> cheerupFlyTxtPrefab2D;
  engine::Ref<engine::GameObject> xRewardFlyTxtPrefab2D;
  engine::Ref<engine::GameObject> coinGraphicPrefab2D;
  engine::Ref<engine::GameObject> bulletPrefab;
  std::vector<engine::Ref<engine::GameObject>> LevelCompletedconfettiExplotionEfx;

  // Colour gradients: only their colour keys are used.
  engine::Gradient progressBarColorGradient;
  engine::Gradient fogColorGradient;

  std::shared_ptr<engine::Material> skyColorMat;

  // State of the level attempt.
  int collectedCoins = 0;
  int collectedItemAsCoin = 0;
  int rewardReachedByNumberX = 10;
  int progressBarColorNumber = 0;
  float reviveAnimationTime = 3.0f;
  bool canRevive = false;
  // The revive of this attempt was paid for; the offer's timer stops on it.
  bool revivePaidOut = false;
  bool can2xCoins = false;
  bool canInitCheckRandomColorSkin = true;
  int selectedConfettiEfx = 0;
  float statusShakeRange = 10.0f;
  // Counts pop-up closings, so a pending auto-close knows whether its pop-up is still up.
  int popUpClosings = 0;
  engine::Ref<engine::GameObject> currentSelectedPlayerSkinObject;
  engine::Ref<engine::GameObject> currentlevelGraphicsObj;
  float xAxisSlowSpeed = 16.0f;
  float yAxisSlowSpeed = 0.4f;
  float xAxisNormalSpeed = 40.0f;
  float yAxisNormalSpeed = 1.0f;
  std::vector<std::string> cheerUpDialogues;
  std::string noInternetMsg = "Please Check The Internet Connection";
  std::string adFailMsg = "Ad Failed";
  std::string levelsPurchasePassMsg = "All Levels Unlocked";
  std::string coinsAddedMsg = "Coins Successfully Added";
  std::string levelSkipedMsg = "Level Successfully Skiped";
  std::string lastLevelCompletedMsg = "Thanks For Playing Our Game\nSee You Soon :)";
  std::string playerskinscomingsoonMsg = "More Player Skins Are Coming Soon";

  // Engine hooks.
  void Awake() override;
  void Start() override;
  void Update() override;

  // Level start, play button, delayed actions, scene reload, internet check.
  void PlayBtnFunc();
  // The delayed actions by name; each is also a sequence of its own, below.
  engine::Coroutine DelayGameplayManager(std::string purpose, float delaytime);
  engine::Coroutine ShowLoadingScreenFor(float seconds);
  engine::Coroutine StartPlayAfterLoading(float seconds);
  engine::Coroutine ReviveCountDown(float secondsPerCount);
  engine::Coroutine ClosePopUpAfter(float seconds);
  engine::Coroutine LoadSceneCustom(int sceneNumber);
  static bool HasInternetConnection();
  void RefreshCoinEndPosFromPixelToWorldFunc();

  // The aim marker.
  void MakeAimImageGreenFunc();
  void MakeAimImageBlackFunc();

  // Main menu and settings.
  void SettingMenuOnBtnFunc();
  void SettingMenuOffBtnFunc();
  void SkinShowBtnFunc();
  void SkinHideBtnFunc();
  void LevelsShowBtnFunc();
  void LevelsHideBtnFunc();
  void SoundOnAndOffBtnFunc(int musicValue);
  void VibrateOnAndOffBtnFunc(int vibrateValue);
  void RandomColorSkinBtnFunc(int randomSkinValue);
  void ColorfullSkinUnlockedFunc();
  void UnLockAllLevelsBtnEnableOrDisableFunc(bool canActive);
  void UnlockAllLevelsBtnFunc();
  void LevelsPurchasePassFunc();

  // Level assembly and theming.
  static int FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX);
  void LoadLevelsGraphicsFunc();
  void BackgroundColorSetterFunc();
  void DisableLevelEndGraphicsFunc();
  void EnableLevelEndGraphicsFunc();
  void LoadPlayerGraphicsFunc();
  void RefreshVcamTargetObjFunc();

  // Level end, rewards, game over and revive.
  engine::Coroutine LevelEndRewardResultFunc();
  void LevelCompletedFunc();
  void GameoverCallFunc();
  engine::Coroutine GameOverFunc();
  engine::Coroutine ReviveTimerFunc();
  void ReviveBtnFunc();
  void coins2XBtnFunc();
  void skipLevelBtnFunc();
  void ReviveAdPassFunc();
  void Coins2XAdPassFunc();
  void SkipLevelAdPassFunc();
  void AdFailFunc();
  void NextLevelBtnFunc();
  void ReplayBtnFunc();
  // The analytics progression event with the app's version and the level, when this build
  // collects analytics.
  void SendProgressionEvent(engine::ProgressionStatus status);

  // HUD messages and feedback effects.
  void CreateEfxFunc(engine::Vector3 _position, std::string purpose);
  void GamePlayVibrate(int vibratePercentage);
  void PopUpMsgParentEnableFunc(std::string purpose);
  void PopUpMsgParentDisableFunc();
  engine::Coroutine ShowConfettiBlast();
  void SetPlayerSkinToConfettiFunc();
  void ShakeMainCameraFunc();
  void PlayerLifeStatusBarRefreshFunc(bool isIncrease);
  void CollectedCoinsStatusUpdateFunc();
  engine::Coroutine ShowRandomCheerUpTextFunc();
  void FireBulletFunc();

  // What the folders below the level ask of it (GameplayManagerHost.cpp).
  void CreateEffect(engine::Vector3 at, Effect effect) override;
  void Vibrate(int percent) override;
  void ShakeMainCamera() override;
  void PlayerHit() override;
  void GameOver() override;
  void ShowRewardZone() override;
  engine::Coroutine RewardReached(int rewardNumber) override;
  void ShowPopUp(PopUp popUp) override;
  void ShowLifeStatus(bool shown) override;
  void ShowLifeBar(bool shown) override;
  void ShowAimMarker(bool shown) override;
  void ShowUnlockAllLevelsButton(bool shown) override;
  void ReloadPlayerSkin() override;
  int PlayerSkinCount() const override;
  bool IsBossLevel(int levelNumber) const override;
  engine::Coroutine LoadLevelScene(int levelNumber) override;
  void AdWatched(AdReward reward) override;
  void AdFailed() override;
  engine::GameObject* MainCamera() const override;
  engine::FreeLookCamera* OrbitCamera() const override;
  const engine::GameObject* TouchInputCamera() const override;
  const engine::GameObject* CurrentLevelObject() const override;
  const engine::GameObject* CoinCollectEnd(bool inWorld) const override;
  const engine::Gradient& ProgressBarColors() const override;

 private:
  void AimCheckFunc();
  void CameraDistanceFunc();
};

}  // namespace game
