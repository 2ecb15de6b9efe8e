/*
 * Both checks hand their SDK answer to one helper, which returns it unchanged and, when it is
 * false, shows the no-internet pop-up if a level is current.
 */
#include "services/OnlineChecks.h"

#include "platform/sdk/Sdk.h"
#include "session/LevelHost.h"

namespace game {

namespace {

bool SayWhenOffline(bool online) {
  if (online) return true;
  if (LevelHost* level = LevelHost::Current()) level->ShowPopUp(PopUp::NoInternet);
  return false;
}

}  // namespace

bool HasInternetConnection() {
  return SayWhenOffline(engine::Sdk::Current().HasInternetConnection());
}

bool CanReachRewardedVideo() {
  return SayWhenOffline(engine::Sdk::Current().RewardedVideoReachable());
}

}  // namespace game
