#include "services/AdManager.h"

#include "platform/sdk/Sdk.h"

namespace game {

void AdManager::FetchRewardedVideoAdsFunc() {
  engine::RewardedVideoSdk& ad = engine::Sdk::Current().RewardedVideo();
  if (!ad.IsRewardedVideoReady()) ad.LoadRewardedVideo(videoID);
}

void AdManager::ShowRewardedVideoAdsFunc() {
  engine::RewardedVideoSdk& ad = engine::Sdk::Current().RewardedVideo();
  if (ad.IsRewardedVideoReady())
    ad.ShowRewardedVideo();
  else
    ad.LoadRewardedVideo(videoID);
}

}  // namespace game
