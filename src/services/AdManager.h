#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"
#include "platform/sdk/RewardedVideoSdk.h"

namespace game {

// The one façade between the game and the ad network's rewarded videos: keeps a video loaded,
// shows one on request and pays out by the stored watch purpose. Lives for the whole run.
class AdManager : public engine::Behaviour {
  ENGINE_COMPONENT(AdManager)

  static inline engine::SingleInstance<AdManager> _mainInstance;
  static AdManager* _instance() { return _mainInstance.Get(); }

  // Test mode: the SDK is told so and the network's public test unit is used.
  static constexpr bool isTestingAds = false;
  std::string videoID = engine::RewardedVideoSettings{}.UnitId(isTestingAds);
  bool isRewardedVideoFullyWatched = false;
  bool canResetSound = false;

  void Awake() override;

  // Starts loading a video unless one is ready.
  void FetchRewardedVideoAdsFunc();
  // Shows the ready video, or starts loading one and does nothing else.
  void ShowRewardedVideoAdsFunc();

  static void ResetStatics();

 private:
  // The SDK's single instance.
  static engine::RewardedVideoSdk& ad();
  void RewardedVideoEvent(std::string_view event, std::string_view message);
  void GrantByPurpose();
};

}  // namespace game
