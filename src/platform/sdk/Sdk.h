#pragma once

#include <memory>

#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/Connectivity.h"
#include "platform/sdk/DeviceInfo.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/RewardedVideoSdk.h"
#include "platform/sdk/ShareSheet.h"
#include "platform/sdk/UrlOpener.h"
#include "platform/sdk/Vibration.h"
#include "platform/sdk/WebClient.h"

namespace engine {

// The phone services the game reaches, one back end each. A fresh set holds the scripted twins,
// so nothing touches the desktop or the network until the app installs the desktop back ends.
// Main thread only.
class Sdk {
 public:
  Sdk();
  ~Sdk();
  Sdk(Sdk&&) noexcept;
  Sdk& operator=(Sdk&&) noexcept;

  // The running engine's set (a new engine starts with the scripted twins).
  static Sdk& Current();
  // Puts fresh scripted twins into the current set; references to the set stay valid,
  // references to its old services do not.
  static void ResetCurrent();

  WebClient& Web() const { return *web_; }
  AnalyticsSdk& Analytics() const { return *analytics_; }
  Vibration& Vibrator() const { return *vibration_; }
  UrlOpener& Urls() const { return *urls_; }
  ShareSheet& Share() const { return *share_; }
  LocalNotifications& Notifications() const { return *notifications_; }
  DeviceInfo& Device() const { return *device_; }
  RewardedVideoSdk& RewardedVideo() const { return *rewardedVideo_; }

  // The device's online state as last checked, which never waits on the network; asking starts a
  // fresh check in the background (see Connectivity).
  bool HasInternetConnection() {
    connectivity_.Refresh(*web_);
    return connectivity_.IsOnline();
  }
  // Whether a rewarded video can be asked for: a back end that works locally (the desktop
  // stand-in) needs no connection, others the online state.
  bool RewardedVideoReachable() {
    return !rewardedVideo_->NeedsNetwork() || HasInternetConnection();
  }
  Connectivity& Connection() { return connectivity_; }
  // Takes a finished check's answer and refreshes in the background when one is due; once a frame.
  void PollConnection() { connectivity_.Poll(*web_); }

  // Replaces one service; a null one puts its scripted twin back.
  void Set(std::unique_ptr<WebClient> service);
  void Set(std::unique_ptr<AnalyticsSdk> service);
  void Set(std::unique_ptr<Vibration> service);
  void Set(std::unique_ptr<UrlOpener> service);
  void Set(std::unique_ptr<ShareSheet> service);
  void Set(std::unique_ptr<LocalNotifications> service);
  void Set(std::unique_ptr<DeviceInfo> service);
  void Set(std::unique_ptr<RewardedVideoSdk> service);

  // Installs a (non-null) back end and returns it as its own type, for tests that script it:
  // `auto& web = Sdk::Current().Use(std::make_unique<ScriptedWebClient>());`
  template <class Service>
  Service& Use(std::unique_ptr<Service> service) {
    Service& installed = *service;
    Set(std::move(service));
    return installed;
  }

 private:
  std::unique_ptr<WebClient> web_;
  std::unique_ptr<AnalyticsSdk> analytics_;
  std::unique_ptr<Vibration> vibration_;
  std::unique_ptr<UrlOpener> urls_;
  std::unique_ptr<ShareSheet> share_;
  std::unique_ptr<LocalNotifications> notifications_;
  std::unique_ptr<DeviceInfo> device_;
  std::unique_ptr<RewardedVideoSdk> rewardedVideo_;
  Connectivity connectivity_;
};

}  // namespace engine
