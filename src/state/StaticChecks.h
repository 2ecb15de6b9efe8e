#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

// The game's global state and build switches. Static fields only; never instantiated. Every
// field starts from the default below when the app starts.
struct StaticChecks {
  StaticChecks() = delete;

  static inline bool runningOnAndroid = false;
  static inline bool runningOnIOS = false;
  static inline bool runningInEditor = true;
  static inline std::string deviceGraphicApi = "none";
  static inline int musicOnOrOff = 1;
  static inline int vibrateOnOrOff = 1;
  static inline int totalCoins = 5000000;
  static inline int totalLevelsInThisGame = 100;
  static inline int currentLevel = 0;
  static inline int HighestUnlockedLevel = 1;
  static inline int currentSelectedSkin = 0;
  static inline int isAllSkinsUnlocked = 0;
  static inline bool isRandomColorsSkinUnlocked = true;
  static inline int isRandomColorsSkinSelected = 0;
  static inline bool isLevelFinish = false;
  static inline bool isGoalCompleted = false;
  static inline bool canCheckForGameOver = true;
  static inline bool enemyHitted = false;
  static inline bool playerRevived = false;
  static inline bool canManualControl = false;
  static inline bool canShowLevelSkipPopup = false;
  static inline std::string rewardedVideAdsWatchPurpose = "null";

  // Build switches: fixed for a build (the BRINDLOW_* options of the CMake project), never
  // changed at run time.
  static constexpr bool canCollectAnalyticsData = BRINDLOW_COLLECT_ANALYTICS;
  static constexpr bool isTestingWithQuorrel = BRINDLOW_TESTING_WITH_QUORREL;
  static constexpr bool testingKPINoAds = BRINDLOW_TESTING_NO_ADS;
  static constexpr int IsBonusLevel = BRINDLOW_BONUS_LEVEL;

  // Puts every field back to its app-start default.
  static void ResetToDefaults();
  // Every field by name, for `--print-state`.
  static nlohmann::json ToJson();
};

}  // namespace game
