/*
 * Tests the desktop rewarded video by moving a TestWorld's clock forward and comparing the names
 * of the events raised. SetUp installs the service into the world's engine, fetches it back
 * through Sdk::Current and records each event name. LoadAndShow then brings it to the point where
 * a video is on screen, and the tests go on from there by letting time pass or pressing the close
 * button.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Objects.h"
#include "platform/sdk/DesktopRewardedVideo.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class DesktopRewardedVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallDesktopRewardedVideo(world.engine());
    // The cast gives access to overlay and showing, which the tests need beyond the general
    // interface. If it fails, the fatal assertion in SetUp keeps the test body from running.
    video = dynamic_cast<DesktopRewardedVideo*>(&Sdk::Current().RewardedVideo());
    ASSERT_NE(video, nullptr);
    video->AddEventHandler(
        [this](std::string_view event, std::string_view) { events.emplace_back(event); });
    video->Initialize(false);
  }
  // The 1.1 seconds cover the load time of about one second. A failed assertion leaves only this
  // helper, so the calling test would carry on with no video shown.
  void LoadAndShow() {
    video->LoadRewardedVideo("unit");
    world.Advance(1.1f);
    ASSERT_TRUE(video->IsRewardedVideoReady());
    video->ShowRewardedVideo();
  }

  testing_support::TestWorld world;
  DesktopRewardedVideo* video = nullptr;
  std::vector<std::string> events;
};

TEST_F(DesktopRewardedVideoTest, LoadingTakesAboutASecondAndShowingNeedsALoadedVideo) {
  video->ShowRewardedVideo();
  EXPECT_TRUE(events.empty()) << "nothing loaded, nothing shown";
  video->LoadRewardedVideo("unit");
  world.Advance(0.8f);
  EXPECT_FALSE(video->IsRewardedVideoReady());
  // In total 0.8 + 0.3 = 1.1 seconds have passed, so the load has to finish between the two
  // checks.
  world.Advance(0.3f);
  EXPECT_TRUE(video->IsRewardedVideoReady());
}

TEST_F(DesktopRewardedVideoTest, AWatchedVideoCountsDownOnTopOfEverythingThenPays) {
  LoadAndShow();
  EXPECT_EQ(events, std::vector<std::string>{"onAdOpened"});
  EXPECT_FALSE(video->IsRewardedVideoReady()) << "a shown video is used up";
  GameObject* overlay = video->overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_GE(overlay->GetComponent<Canvas>()->sortingOrder,
            DesktopRewardedVideo::kOverlaySortingOrder);
  world.Advance(1.0f);
  bool countdownShown = false;
  // Searches all the texts under the overlay, so the test does not depend on where the countdown
  // label sits.
  for (Text* text : overlay->GetComponentsInChildren<Text>())
    countdownShown |= text->text == "Reward in 4";
  EXPECT_TRUE(countdownShown);

  // One second has already been played, so advancing by the full length goes past the end for
  // certain.
  world.Advance(DesktopRewardedVideo::kVideoSeconds);
  EXPECT_EQ(events, (std::vector<std::string>{"onAdOpened", "onRewarded", "onAdClosed"}));
  EXPECT_FALSE(video->showing());
  // The overlay is looked for one step later, so it need not vanish in the same step that raises
  // onAdClosed.
  world.Step();
  EXPECT_EQ(FindObjectOfType<Canvas>(true), nullptr) << "the overlay is gone";
}

TEST_F(DesktopRewardedVideoTest, ClosingBeforeTheEndPaysNothing) {
  LoadAndShow();
  world.Advance(2.0f);
  Button* close = video->overlay()->GetComponentInChildren<Button>();
  ASSERT_NE(close, nullptr);
  // Fires the click handler directly, with no pointer input. Only two seconds have been played, so
  // onRewarded must be absent.
  close->onClick.Invoke("the close button");
  world.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"onAdOpened", "onAdClosed"}));
}

}  // namespace
