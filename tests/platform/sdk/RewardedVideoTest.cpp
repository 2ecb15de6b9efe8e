/*
 * Tests the scripted rewarded video, which raises its events during the call itself instead of
 * over time. The fixture records every event and message; a test picks a load or show outcome,
 * calls load and show, and compares the recorded lists. Outcomes have to be set before the call
 * they are meant to affect. The last test covers the choice of ad unit in the settings.
 */
#include <gtest/gtest.h>

#include "platform/sdk/ScriptedRewardedVideoSdk.h"

namespace engine {
namespace {

using Sdk = ScriptedRewardedVideoSdk;

struct ScriptedRewardedVideoTest : testing::Test {
  ScriptedRewardedVideoTest() {
    sdk.AddEventHandler([this](std::string_view event, std::string_view message) {
      // The views are copied into strings, since the text behind them need not outlive the
      // callback. Both lists grow together, so equal indices belong to the same event.
      events.emplace_back(event);
      messages.emplace_back(message);
    });
  }
  Sdk sdk;
  std::vector<std::string> events;
  std::vector<std::string> messages;
};

TEST_F(ScriptedRewardedVideoTest, WatchedVideoRaisesOpenedRewardedClosedInOrder) {
  sdk.LoadRewardedVideo("unit");
  ASSERT_TRUE(sdk.IsRewardedVideoReady());
  sdk.ShowRewardedVideo();
  EXPECT_EQ(events, (std::vector<std::string>{"onAdOpened", "onRewarded", "onAdClosed"}));
  // Showing uses the video up, so another load is needed before the next show.
  EXPECT_FALSE(sdk.IsRewardedVideoReady());
  EXPECT_EQ(sdk.VideosShown(), 1);
}

TEST_F(ScriptedRewardedVideoTest, ClosedEarlyVideoIsNotRewarded) {
  sdk.SetShowOutcome(Sdk::ShowOutcome::ClosedEarly);
  sdk.LoadRewardedVideo("unit");
  sdk.ShowRewardedVideo();
  EXPECT_EQ(events, (std::vector<std::string>{"onAdOpened", "onAdClosed"}));
}

TEST_F(ScriptedRewardedVideoTest, HandlerCanLoadTheNextVideoFromTheCloseEvent) {
  // This handler is added to the fixture's own one and does not replace it. The loaded video must
  // count as used before the close event goes out, otherwise the load made in here would be lost
  // again.
  sdk.AddEventHandler([this](std::string_view event, std::string_view) {
    if (event == rewarded_video_event::kClosed) sdk.LoadRewardedVideo("next");
  });
  sdk.LoadRewardedVideo("first");
  sdk.ShowRewardedVideo();
  EXPECT_TRUE(sdk.IsRewardedVideoReady());
  EXPECT_EQ(sdk.LoadRequests(), (std::vector<std::string>{"first", "next"}));
}

TEST_F(ScriptedRewardedVideoTest, ShowWithoutALoadedVideoDoesNothing) {
  // With Pending a load is recorded but stays unfinished until FinishLoad, so the second show
  // below finds nothing ready either.
  sdk.SetLoadOutcome(Sdk::LoadOutcome::Pending);
  sdk.ShowRewardedVideo();
  sdk.LoadRewardedVideo("unit");
  sdk.LoadRewardedVideo("unit");
  sdk.ShowRewardedVideo();
  EXPECT_TRUE(events.empty());
  // Both calls count as requests although no video appeared, which lets a test tell a refused show
  // from one never asked for.
  EXPECT_EQ(sdk.ShowRequests(), 2);
  EXPECT_EQ(sdk.VideosShown(), 0);
  EXPECT_EQ(sdk.LoadRequests().size(), 2u);

  sdk.FinishLoad();
  EXPECT_TRUE(sdk.IsRewardedVideoReady());
}

TEST_F(ScriptedRewardedVideoTest, FailedLoadRaisesLoadFailedAndLeavesNothingReady) {
  // The outcome stays in force until it is changed, hence the switch back to Ready before the
  // second load.
  sdk.SetLoadOutcome(Sdk::LoadOutcome::Fail);
  sdk.LoadRewardedVideo("unit");
  EXPECT_EQ(events, (std::vector<std::string>{"onAdLoadFailed"}));
  EXPECT_FALSE(sdk.IsRewardedVideoReady());
  // A later load may still succeed.
  sdk.SetLoadOutcome(Sdk::LoadOutcome::Ready);
  sdk.LoadRewardedVideo("unit");
  EXPECT_TRUE(sdk.IsRewardedVideoReady());
}

TEST_F(ScriptedRewardedVideoTest, ManualVideoStaysOnScreenUntilTheTestRaisesEvents) {
  sdk.SetShowOutcome(Sdk::ShowOutcome::Manual);
  sdk.LoadRewardedVideo("unit");
  sdk.ShowRewardedVideo();
  // Manual raises only the opening event; the test has to supply the rest through Raise, which
  // also passes its message on to the handlers.
  EXPECT_EQ(events, (std::vector<std::string>{"onAdOpened"}));
  sdk.Raise(rewarded_video_event::kClosed, "closed by player");
  EXPECT_EQ(events.back(), "onAdClosed");
  EXPECT_EQ(messages.back(), "closed by player");
}

TEST(RewardedVideoSettingsTest, TestModeUsesTheTestUnit) {
  RewardedVideoSettings settings{"game-unit", "test-unit"};
  EXPECT_EQ(settings.UnitId(false), "game-unit");
  EXPECT_EQ(settings.UnitId(true), "test-unit");
}

}  // namespace
}  // namespace engine
