/*
 * Gives every service slot a scripted twin at construction, then lets callers replace the slots
 * one at a time. Each Set overload passes through Install, which turns null into a new twin, so a
 * Set never leaves its slot empty. The replaced service is destroyed during the call, and
 * references to it end there.
 */
#include "platform/sdk/Sdk.h"

#include "platform/core/EngineService.h"
#include "platform/sdk/ScriptedAnalyticsSdk.h"
#include "platform/sdk/ScriptedDeviceInfo.h"
#include "platform/sdk/ScriptedLocalNotifications.h"
#include "platform/sdk/ScriptedRewardedVideoSdk.h"
#include "platform/sdk/ScriptedShareSheet.h"
#include "platform/sdk/ScriptedUrlOpener.h"
#include "platform/sdk/ScriptedVibration.h"
#include "platform/sdk/ScriptedWebClient.h"

namespace engine {
namespace {

// The caller names Twin, while Service is deduced from the slot; the twin is built only when
// `service` is null.
template <class Twin, class Service>
void Install(std::unique_ptr<Service>& slot, std::unique_ptr<Service> service) {
  slot = service ? std::move(service) : std::make_unique<Twin>();
}

}  // namespace

Sdk::Sdk()
    : web_(std::make_unique<ScriptedWebClient>()),
      analytics_(std::make_unique<ScriptedAnalyticsSdk>()),
      vibration_(std::make_unique<ScriptedVibration>()),
      urls_(std::make_unique<ScriptedUrlOpener>()),
      share_(std::make_unique<ScriptedShareSheet>()),
      notifications_(std::make_unique<ScriptedLocalNotifications>()),
      device_(std::make_unique<ScriptedDeviceInfo>()),
      rewardedVideo_(std::make_unique<ScriptedRewardedVideoSdk>()) {}

Sdk::~Sdk() = default;
Sdk::Sdk(Sdk&&) noexcept = default;
Sdk& Sdk::operator=(Sdk&&) noexcept = default;

Sdk& Sdk::Current() {
  return EngineService<Sdk>();
}

void Sdk::ResetCurrent() {
  // Assigns into the existing object instead of replacing it, which is why references to the set
  // survive.
  Current() = Sdk();
}

void Sdk::Set(std::unique_ptr<WebClient> s) {
  Install<ScriptedWebClient>(web_, std::move(s));
  // What was learned about the connection came through the old client, so it must not stand as the
  // new one's answer.
  connectivity_.Forget();
}
void Sdk::Set(std::unique_ptr<AnalyticsSdk> s) {
  Install<ScriptedAnalyticsSdk>(analytics_, std::move(s));
}
void Sdk::Set(std::unique_ptr<Vibration> s) {
  Install<ScriptedVibration>(vibration_, std::move(s));
}
void Sdk::Set(std::unique_ptr<UrlOpener> s) {
  Install<ScriptedUrlOpener>(urls_, std::move(s));
}
void Sdk::Set(std::unique_ptr<ShareSheet> s) {
  Install<ScriptedShareSheet>(share_, std::move(s));
}
void Sdk::Set(std::unique_ptr<LocalNotifications> s) {
  Install<ScriptedLocalNotifications>(notifications_, std::move(s));
}
void Sdk::Set(std::unique_ptr<DeviceInfo> s) {
  Install<ScriptedDeviceInfo>(device_, std::move(s));
}
void Sdk::Set(std::unique_ptr<RewardedVideoSdk> s) {
  Install<ScriptedRewardedVideoSdk>(rewardedVideo_, std::move(s));
}

}  // namespace engine
