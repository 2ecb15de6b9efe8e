/*
 * Simulates the life of a rewarded video with two flags: a load sets loading_, finishing it sets
 * ready_, and showing uses ready_ up.
 */
#include "platform/sdk/ScriptedRewardedVideoSdk.h"

namespace engine {

void ScriptedRewardedVideoSdk::Initialize(bool isTesting) {
  initialized_ = true;
  testMode_ = isTesting;
}

void ScriptedRewardedVideoSdk::LoadRewardedVideo(const std::string& unitId) {
  loadRequests_.push_back(unitId);
  // The request is recorded above even when it is ignored here.
  if (ready_ || loading_) return;
  loading_ = true;
  // With Pending neither branch runs, and loading_ stays set until the test calls FinishLoad or
  // FailLoad.
  if (loadOutcome_ == LoadOutcome::Ready) FinishLoad();
  if (loadOutcome_ == LoadOutcome::Fail) FailLoad();
}

void ScriptedRewardedVideoSdk::FinishLoad() {
  if (!loading_) return;
  loading_ = false;
  ready_ = true;
}

void ScriptedRewardedVideoSdk::FailLoad(std::string_view message) {
  if (!loading_) return;
  // Cleared before the event so a handler can start another load.
  loading_ = false;
  Emit(rewarded_video_event::kLoadFailed, message);
}

void ScriptedRewardedVideoSdk::ShowRewardedVideo() {
  ++showRequests_;
  if (!ready_) return;
  // The video is used up before its events run: their handlers may already load the next one.
  ready_ = false;
  ++videosShown_;
  Emit(rewarded_video_event::kOpened);
  if (showOutcome_ == ShowOutcome::Manual) return;
  if (showOutcome_ == ShowOutcome::WatchedToEnd) Emit(rewarded_video_event::kRewarded);
  Emit(rewarded_video_event::kClosed);
}

}  // namespace engine
