/*
 * Resets the game's global state and turns it into JSON. Both functions work directly on the
 * static fields of StaticChecks, so they see and change what the whole process shares.
 */
#include "state/StaticChecks.h"

#include <nlohmann/json.hpp>

namespace game {

// These values repeat the initialisers in the header and have to match them, or a reset would
// differ from a fresh start. The four build switches are constexpr and so have nothing to reset.
void StaticChecks::ResetToDefaults() {
  runningOnAndroid = false;
  runningOnIOS = false;
  runningInEditor = true;
  deviceGraphicApi = "none";
  musicOnOrOff = 1;
  vibrateOnOrOff = 1;
  totalCoins = 5000000;
  totalLevelsInThisGame = 100;
  currentLevel = 0;
  HighestUnlockedLevel = 1;
  currentSelectedSkin = 0;
  isAllSkinsUnlocked = 0;
  isRandomColorsSkinUnlocked = true;
  isRandomColorsSkinSelected = 0;
  isLevelFinish = false;
  isGoalCompleted = false;
  canCheckForGameOver = true;
  enemyHitted = false;
  playerRevived = false;
  canManualControl = false;
  canShowLevelSkipPopup = false;
  rewardedVideAdsWatchPurpose = "null";
}

nlohmann::json StaticChecks::ToJson() {
  // A list of pairs that start with a string becomes a JSON object with those strings as keys. The
  // list is written by hand, so a new field shows up after it is added here too.
  return {
      {"runningOnAndroid", runningOnAndroid},
      {"runningOnIOS", runningOnIOS},
      {"runningInEditor", runningInEditor},
      {"deviceGraphicApi", deviceGraphicApi},
      {"musicOnOrOff", musicOnOrOff},
      {"vibrateOnOrOff", vibrateOnOrOff},
      {"totalCoins", totalCoins},
      {"totalLevelsInThisGame", totalLevelsInThisGame},
      {"currentLevel", currentLevel},
      {"HighestUnlockedLevel", HighestUnlockedLevel},
      {"currentSelectedSkin", currentSelectedSkin},
      {"isAllSkinsUnlocked", isAllSkinsUnlocked},
      {"isRandomColorsSkinUnlocked", isRandomColorsSkinUnlocked},
      {"isRandomColorsSkinSelected", isRandomColorsSkinSelected},
      {"isLevelFinish", isLevelFinish},
      {"isGoalCompleted", isGoalCompleted},
      {"canCheckForGameOver", canCheckForGameOver},
      {"enemyHitted", enemyHitted},
      {"playerRevived", playerRevived},
      {"canManualControl", canManualControl},
      {"canShowLevelSkipPopup", canShowLevelSkipPopup},
      {"rewardedVideAdsWatchPurpose", rewardedVideAdsWatchPurpose},
      {"canCollectAnalyticsData", canCollectAnalyticsData},
      {"isTestingWithQuorrel", isTestingWithQuorrel},
      {"testingKPINoAds", testingKPINoAds},
      {"IsBonusLevel", IsBonusLevel},
  };
}

}  // namespace game
