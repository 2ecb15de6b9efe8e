#include "services/AdManager.h"

#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Ref.h"
#include "platform/sdk/Sdk.h"
#include "services/SoundsAndSfxHandler.h"
#include "session/LevelHost.h"
#include "state/StaticChecks.h"

namespace game {

namespace event = engine::rewarded_video_event;

engine::RewardedVideoSdk& AdManager::ad() {
  return engine::Sdk::Current().RewardedVideo();
}

void AdManager::Awake() {
  // One façade for the whole run: a copy that arrives with a later scene steps aside.
  if (AdManager* kept = _mainInstance.cached(); kept && kept != this) {
    engine::Destroy(gameObject());
    return;
  }
  _mainInstance.Set(this);
  engine::DontDestroyOnLoad(gameObject());
  isRewardedVideoFullyWatched = false;
  videoID = engine::RewardedVideoSettings{}.UnitId(isTestingAds);
  // The SDK outlives this component: the handler holds a handle, never the component itself.
  ad().AddEventHandler(
      [self = engine::Ref<AdManager>(this)](std::string_view name, std::string_view message) {
        if (AdManager* manager = self.get()) manager->RewardedVideoEvent(name, message);
      });
  ad().Initialize(isTestingAds);
}

void AdManager::FetchRewardedVideoAdsFunc() {
  if (!ad().IsRewardedVideoReady()) ad().LoadRewardedVideo(videoID);
}

void AdManager::ShowRewardedVideoAdsFunc() {
  if (ad().IsRewardedVideoReady())
    ad().ShowRewardedVideo();
  else
    ad().LoadRewardedVideo(videoID);
}

void AdManager::RewardedVideoEvent(std::string_view name, std::string_view /*message*/) {
  if (name == event::kOpened) {
    // Muted for the video only: the player's sound setting is neither changed nor saved, so
    // quitting during a video keeps it.
    if (StaticChecks::musicOnOrOff == 1) {
      canResetSound = true;
      SoundsAndSfxHandler::ApplySoundSetting(0);
    }
    isRewardedVideoFullyWatched = false;
  }
  if (name == event::kRewarded) {
    isRewardedVideoFullyWatched = true;
    GrantByPurpose();
  }
  if (name == event::kClosed) {
    if (!isRewardedVideoFullyWatched)
      if (LevelHost* level = LevelHost::Current()) level->AdFailed();
    if (canResetSound) {
      canResetSound = false;
      SoundsAndSfxHandler::ApplySoundSetting(StaticChecks::musicOnOrOff);
    }
    FetchRewardedVideoAdsFunc();
  }
}

void AdManager::GrantByPurpose() {
  std::string& purpose = StaticChecks::rewardedVideAdsWatchPurpose;
  const std::optional<AdReward> reward = FindNamed(kAdRewardNames, purpose);
  if (!reward) {
    engine::Log::Write("current video ad watching purpose is not matching please check here");
    return;
  }
  purpose = "null";
  if (*reward == AdReward::SkipLevel) StaticChecks::canShowLevelSkipPopup = true;
  if (LevelHost* level = LevelHost::Current()) level->AdWatched(*reward);
}

void AdManager::ResetStatics() {
  _mainInstance.Reset();
}

}  // namespace game
