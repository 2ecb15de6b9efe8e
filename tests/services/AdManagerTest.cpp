/*
 * Presses the level-end buttons against a scripted rewarded-video SDK and checks what the ad
 * manager does to coins, sound, saved settings and scene loads. A button call records its purpose
 * string in StaticChecks, and the reward that comes back is paid according to that string. A load
 * outcome has to be scripted before StartLevel, because the level start already requests a video;
 * a show outcome only has to be in place before the button call.
 */
#include "level/LevelEndFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"

using namespace engine;
using game::StaticChecks;
using levelend_test::LevelEndTest;

namespace {

using Load = ScriptedRewardedVideoSdk::LoadOutcome;
using Show = ScriptedRewardedVideoSdk::ShowOutcome;
namespace event = rewarded_video_event;

TEST_F(LevelEndTest, AdsStartUpInitialisesTheSdkAndTheLevelStartPreloadsTheGamesUnit) {
  StartLevel(2, 2);
  EXPECT_TRUE(video().Initialized());
  EXPECT_FALSE(video().TestMode());
  ASSERT_EQ(video().LoadRequests().size(), 1u);
  EXPECT_EQ(video().LoadRequests()[0], RewardedVideoSettings{}.gameUnitId);
  EXPECT_EQ(game::AdManager::_instance(), ads);
}

TEST_F(LevelEndTest, AVideoWithSoundOnTurnsItOffWhilePlayingAndBackOnSavedAfterwards) {
  StartLevel(2, 5);
  manager->LevelCompletedFunc();
  manager->collectedCoins = 40;
  // Manual keeps the video open after the show call, so the muted state can be checked before the
  // reward and close events are raised by hand.
  video().SetShowOutcome(Show::Manual);
  manager->coins2XBtnFunc();
  // The mute goes through the player's own setting, both the static and the stored value, so
  // closing the video has to restore both.
  EXPECT_EQ(StaticChecks::musicOnOrOff, 0) << "silent while the video is on screen";
  EXPECT_EQ(world->store().GetInt("musicOnOrOff", -1), 0);

  video().Raise(event::kRewarded);
  video().Raise(event::kClosed);
  // 200 is five times the 40 coins set above, whatever the 2X in the button's name suggests.
  EXPECT_EQ(manager->collectedCoins, 200) << "paid once";
  EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "null");
  EXPECT_EQ(StaticChecks::musicOnOrOff, 1);
  EXPECT_EQ(world->store().GetInt("musicOnOrOff", -1), 1);
  EXPECT_FALSE(ads->canResetSound);
  EXPECT_EQ(video().LoadRequests().size(), 2u) << "the next video is loading";
}

TEST_F(LevelEndTest, AVideoWithSoundOffLeavesTheSettingAlone) {
  StaticChecks::musicOnOrOff = 0;
  StartLevel(2, 5);
  manager->collectedCoins = 40;
  manager->coins2XBtnFunc();
  EXPECT_EQ(StaticChecks::musicOnOrOff, 0);
  // -1 is the fallback handed to GetInt, so getting it back shows the key is absent.
  EXPECT_EQ(world->store().GetInt("musicOnOrOff", -1), -1) << "never written";
  EXPECT_FALSE(ads->canResetSound);
  EXPECT_EQ(manager->collectedCoins, 200);
}

TEST_F(LevelEndTest, ClosingACoinsVideoEarlyShowsAdFailAndKeepsThePurpose) {
  StartLevel(2, 5);
  manager->collectedCoins = 40;
  video().SetShowOutcome(Show::ClosedEarly);
  manager->coins2XBtnFunc();
  EXPECT_EQ(manager->collectedCoins, 40);
  EXPECT_EQ(manager->popUpMsgTxt->text, manager->adFailMsg);
  // A paid reward resets the purpose to "null"; without one it stays as the button set it.
  EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "coins2x");
  EXPECT_FALSE(manager->can2xCoins) << "the spent request stays spent";
  EXPECT_EQ(StaticChecks::musicOnOrOff, 1);
}

TEST_F(LevelEndTest, AWatchedSkipRaisesTheSkipPopUpFlagThenUnlocksAndLoadsTheNextLevel) {
  StartLevel(6, 6);
  manager->canRevive = false;
  manager->GameoverCallFunc();
  manager->skipLevelBtnFunc();
  EXPECT_TRUE(StaticChecks::canShowLevelSkipPopup);
  EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "null");
  EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 7);
  EXPECT_EQ(world->store().GetInt("HighestUnlockedLevel", -1), 7);
  EXPECT_EQ(StaticChecks::currentLevel, 7);
  // The unlock is visible straight after the button call, but the scene load is counted only after
  // further frames.
  world->Step(2);
  EXPECT_EQ(sceneLoads, 1);
}

TEST_F(LevelEndTest, ShowRequestsWithNothingLoadedOnlyLoad) {
  video().SetLoadOutcome(Load::Pending);
  StartLevel(6, 6);
  manager->GameoverCallFunc();
  manager->ReviveBtnFunc();
  manager->skipLevelBtnFunc();
  EXPECT_EQ(video().ShowRequests(), 0);
  // One request comes from the level start and one from each of the two buttons.
  EXPECT_EQ(video().LoadRequests().size(), 3u);
  EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "skiplevel");
  EXPECT_FALSE(manager->canRevive) << "the spent revive stays spent";
  EXPECT_EQ(manager->popUpMsgTxt->text, "") << "no message, no grant";
}

TEST_F(LevelEndTest, ARewardForAnUnknownPurposeGrantsNothing) {
  StartLevel(2, 2);
  StaticChecks::rewardedVideAdsWatchPurpose = "null";
  ads->ShowRewardedVideoAdsFunc();
  EXPECT_TRUE(Log::Contains("current video ad watching purpose is not matching please check here"));
  EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "null");
}

TEST_F(LevelEndTest, TheAdManagerOutlivesSceneLoadsAndALaterCopyStepsAside) {
  StartLevel(2, 2);
  // These handles turn false once their object is destroyed, which a raw pointer could not show.
  const Ref<game::AdManager> first(ads);
  const Ref<game::GameplayManager> oldManager(manager);
  manager->ReplayBtnFunc();
  world->Step(3);
  EXPECT_FALSE(oldManager) << "the level scene was replaced";
  ASSERT_TRUE(first) << "the ad façade was kept";
  EXPECT_EQ(first->gameObject()->scene(), world->engine().persistentScene());

  const Ref<game::AdManager> copy(world->Create("AdManager")->AddComponent<game::AdManager>());
  world->Step();
  EXPECT_FALSE(copy);
  EXPECT_EQ(game::AdManager::_instance(), first.get());
  EXPECT_EQ(FindObjectsOfType<game::AdManager>().size(), 1u);
}

}  // namespace
