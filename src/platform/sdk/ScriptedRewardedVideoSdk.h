#pragma once

#include <string>
#include <vector>

#include "platform/sdk/RewardedVideoSdk.h"

namespace engine {

// The rewarded videos of tests. A load finishes, stays pending or fails as the test says; a
// shown video is watched to the end, closed early, or left on screen for the test to raise the
// events itself. Every event is delivered at once, inside the call.
class ScriptedRewardedVideoSdk final : public RewardedVideoSdk {
 public:
  enum class LoadOutcome { Ready, Pending, Fail };
  enum class ShowOutcome { WatchedToEnd, ClosedEarly, Manual };

  void SetLoadOutcome(LoadOutcome outcome) { loadOutcome_ = outcome; }
  void SetShowOutcome(ShowOutcome outcome) { showOutcome_ = outcome; }

  void Initialize(bool isTesting) override;
  bool IsRewardedVideoReady() const override { return ready_; }
  void LoadRewardedVideo(const std::string& unitId) override;
  void ShowRewardedVideo() override;

  // A pending load completes, or fails with the load-failed event.
  void FinishLoad();
  void FailLoad(std::string_view message = "no fill");
  // Raises any event, as the SDK would.
  void Raise(std::string_view event, std::string_view message = {}) { Emit(event, message); }

  bool Initialized() const { return initialized_; }
  bool TestMode() const { return testMode_; }
  const std::vector<std::string>& LoadRequests() const { return loadRequests_; }
  int ShowRequests() const { return showRequests_; }
  int VideosShown() const { return videosShown_; }

 private:
  LoadOutcome loadOutcome_ = LoadOutcome::Ready;
  ShowOutcome showOutcome_ = ShowOutcome::WatchedToEnd;
  bool initialized_ = false;
  bool testMode_ = false;
  bool loading_ = false;
  bool ready_ = false;
  std::vector<std::string> loadRequests_;
  int showRequests_ = 0;
  int videosShown_ = 0;
};

}  // namespace engine
