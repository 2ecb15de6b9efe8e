#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"
#include "platform/sdk/RewardedVideoSdk.h"

namespace game {

// Rewarded videos through the ad network's SDK.
class AdManager : public engine::Behaviour {
  ENGINE_COMPONENT(AdManager)

  static inline engine::SingleInstance<AdManager> _mainInstance;
  static AdManager* _instance() { return _mainInstance.Get(); }

  // Test mode: the network's public test unit is used instead of the game's own.
  static constexpr bool isTestingAds = false;
  std::string videoID = engine::RewardedVideoSettings{}.UnitId(isTestingAds);

  // Starts loading a video unless one is ready.
  void FetchRewardedVideoAdsFunc();
  // Shows the ready video, or starts loading one and does nothing else.
  void ShowRewardedVideoAdsFunc();
};

}  // namespace game
