#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RewardedVideoSettings {
  std::string gameUnitId = "brindlow-rewarded-video";
  std::string testUnitId = "rewarded-video-test-unit";

  const std::string& UnitId(bool testing) const { return testing ? testUnitId : gameUnitId; }
};

// The event names the SDK delivers to its handlers.
namespace rewarded_video_event {
inline constexpr std::string_view kOpened = "onAdOpened";
inline constexpr std::string_view kRewarded = "onRewarded";  // always before kClosed
inline constexpr std::string_view kClosed = "onAdClosed";
inline constexpr std::string_view kLoadFailed = "onAdLoadFailed";
}  // namespace rewarded_video_event

// The ad network's rewarded videos. Events reach every registered handler on the main thread,
// possibly from inside the call that caused them.
class RewardedVideoSdk {
 public:
  using EventHandler = std::function<void(std::string_view event, std::string_view message)>;

  virtual ~RewardedVideoSdk() = default;

  void AddEventHandler(EventHandler handler) { handlers_.push_back(std::move(handler)); }

  virtual void Initialize(bool isTesting) = 0;
  virtual bool IsRewardedVideoReady() const = 0;
  // Starts loading one video; readiness is asked again later.
  virtual void LoadRewardedVideo(const std::string& unitId) = 0;
  // Shows the loaded video, which then raises its events.
  virtual void ShowRewardedVideo() = 0;
  // Whether loading and showing a video reach the network; a local stand-in does not.
  virtual bool NeedsNetwork() const { return true; }

 protected:
  void Emit(std::string_view event, std::string_view message = {}) {
    auto handlers = handlers_;  // a handler may register another
    for (auto& handler : handlers) handler(event, message);
  }

 private:
  std::vector<EventHandler> handlers_;
};

}  // namespace engine
