/*
 * Serves the LevelHost interface, through which other gameplay code reaches the running level, by
 * passing calls on to GameplayManager's own methods, to a LevelFeedback helper or to its fields.
 * Most methods only forward, so a change of behaviour belongs in the method they call. The getters
 * hand out plain pointers that the manager's references keep, and these are null while the
 * reference behind them is unset, so callers have to test them.
 */
#include "level/GameplayManager.h"
#include "level/LevelFeedback.h"
#include "platform/ui/AuthoredRefs.h"
#include "player/LevelsVariables.h"

namespace game {

void GameplayManager::CreateEffect(engine::Vector3 at, Effect effect) {
  LevelFeedback(*this).CreateEfx(at, effect);
}
void GameplayManager::Vibrate(int percent) {
  GamePlayVibrate(percent);
}
void GameplayManager::ShakeMainCamera() {
  ShakeMainCameraFunc();
}

// The false asks the life bar refresh for a decrease; true would be an increase.
void GameplayManager::PlayerHit() {
  PlayerLifeStatusBarRefreshFunc(false);
}
void GameplayManager::GameOver() {
  GameoverCallFunc();
}
void GameplayManager::ShowRewardZone() {
  EnableLevelEndGraphicsFunc();
}
// Not a coroutine itself, so the number is stored as soon as this is called.
// LevelEndRewardResultFunc takes no argument and its sequence reads the multiplier from that
// field, so the store has to come first.
engine::Coroutine GameplayManager::RewardReached(int rewardNumber) {
  rewardReachedByNumberX = rewardNumber;
  return LevelEndRewardResultFunc();
}

void GameplayManager::ShowPopUp(PopUp popUp) {
  LevelFeedback(*this).ShowPopUp(popUp);
}
void GameplayManager::ShowLifeStatus(bool shown) {
  // Shown from the outside in, hidden from the inside out.
  if (shown) {
    SetShown(PlayerLifeStatusParent, true);
    SetShown(playerLifeStatusBarParent, true);
  } else {
    SetShown(playerLifeStatusBarParent, false);
    SetShown(PlayerLifeStatusParent, false);
  }
}
void GameplayManager::ShowLifeBar(bool shown) {
  SetShown(playerLifeStatusBarParent, shown);
}
void GameplayManager::ShowAimMarker(bool shown) {
  SetShown(axeAimImage, shown);
}
void GameplayManager::ShowUnlockAllLevelsButton(bool shown) {
  UnLockAllLevelsBtnEnableOrDisableFunc(shown);
}
void GameplayManager::ReloadPlayerSkin() {
  LoadPlayerGraphicsFunc();
}
int GameplayManager::PlayerSkinCount() const {
  return static_cast<int>(playerSkinPrefabs.size());
}
// Reads the flag from the template without building the level, so it can be asked about levels
// other than the current one. With 10 templates, level 12 looks at index 1. An empty list, an
// unset template or one without LevelsVariables counts as no boss.
bool GameplayManager::IsBossLevel(int levelNumber) const {
  if (lowLevelsGraphicsPrefabs.empty()) return false;
  const int index = FindSerialwiseNumOfXByRoutineOfX(
      levelNumber, static_cast<int>(lowLevelsGraphicsPrefabs.size()));
  const engine::GameObject* levelTemplate = lowLevelsGraphicsPrefabs[index].get();
  const auto* layout = levelTemplate ? levelTemplate->GetComponent<LevelsVariables>() : nullptr;
  return layout && layout->isBossLevel;
}
engine::Coroutine GameplayManager::LoadLevelScene(int levelNumber) {
  return LoadSceneCustom(levelNumber);
}

void GameplayManager::AdWatched(AdReward reward) {
  switch (reward) {
    case AdReward::Revive:
      ReviveAdPassFunc();
      break;
    case AdReward::Coins2x:
      Coins2XAdPassFunc();
      break;
    case AdReward::SkipLevel:
      SkipLevelAdPassFunc();
      break;
  }
}
void GameplayManager::AdFailed() {
  AdFailFunc();
}

engine::GameObject* GameplayManager::MainCamera() const {
  return mainCameraRef.get();
}
engine::FreeLookCamera* GameplayManager::OrbitCamera() const {
  return vcam.get();
}
const engine::GameObject* GameplayManager::TouchInputCamera() const {
  return camereReferenceForTouchInputs.get();
}
const engine::GameObject* GameplayManager::CurrentLevelObject() const {
  return currentlevelGraphicsObj.get();
}
const engine::GameObject* GameplayManager::CoinCollectEnd(bool inWorld) const {
  return (inWorld ? coinCollectEndPosRef3d : coinCollectEndPosRef2d).get();
}
const engine::Gradient& GameplayManager::ProgressBarColors() const {
  return progressBarColorGradient;
}

}  // namespace game
