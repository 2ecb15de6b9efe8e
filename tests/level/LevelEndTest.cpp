/*
 * Drives the end of a level by calling the manager's button and game-over functions directly, then
 * checks which menu pieces are shown, which coins and levels are banked and which analytics events
 * were sent. Timed sequences run on simulated time: a test starts one, moves the world on by
 * seconds or frames, and looks just before and just after a deadline. Level and coin totals live
 * in the StaticChecks statics and, for saved values, in the world's store, so tests set the
 * statics up front and compare both. Video, network and analytics are scripted, which lets a test
 * choose an outcome and count requests.
 */
#include <set>
#include <string>

#include "level/LevelEndFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "player/PlayerController.h"

using namespace engine;
using game::StaticChecks;
using levelend_test::LevelEndTest;

namespace {

using Status = ProgressionStatus;

// One row of the count-up table. The gain is items + 300 * steps, not items * multiplier, because
// the count moves in whole steps: 20 items at 7x bank 320, not 140.
struct RewardCase {
  int items;
  int multiplier;
  int steps;
  int coinsGained;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one LevelEndTest already has.
class LevelEndRewardTest : public LevelEndTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(LevelEndRewardTest, CountsUpInStepsOf300AndBanksTheItemsAndTheSteps) {
  const RewardCase c = GetParam();
  StartLevel(3, 3);
  manager->collectedItemAsCoin = c.items;
  manager->collectedCoins = 7;
  manager->rewardReachedByNumberX = c.multiplier;
  // Hidden first, so that seeing it at the end proves the sequence opened it.
  manager->levelPassFailMenuParent->SetActive(false);
  manager->StartCoroutine(manager->LevelEndRewardResultFunc());

  Text* flyText = manager->canvasRef->GetComponentInChildren<Text>(true);
  ASSERT_NE(flyText, nullptr) << "the multiplier text is created under the canvas";
  EXPECT_EQ(flyText->text, std::to_string(c.multiplier) + "x Reward");
  EXPECT_FLOAT_EQ(flyText->transform()->localPosition().x, 0.0f);

  world->Advance(2.9f);
  EXPECT_EQ(manager->collectedItemAsCoin, c.items) << "no count-up before 3 s";
  std::set<int> seen;
  for (int frame = 0; frame < 60; ++frame) {
    world->Step();
    // The starting value is left out, so the set's size equals the number of steps. Two steps
    // taken in one frame would hide a value and make the size fall short: 100 items must show 400,
    // 700, 1000 and 1300.
    if (manager->collectedItemAsCoin != c.items) seen.insert(manager->collectedItemAsCoin);
  }
  EXPECT_EQ(static_cast<int>(seen.size()), c.steps) << "one step of 300 a frame";
  EXPECT_EQ(manager->collectedItemAsCoin, c.items + 300 * c.steps);

  EXPECT_FALSE(Shown(manager->levelPassFailMenuParent));
  world->Advance(2.1f);
  // The 7 coins held beforehand must survive: the reward is added to them, as in 7 + 320 = 327 for
  // the first row.
  EXPECT_EQ(manager->collectedCoins, 7 + c.coinsGained);
  EXPECT_TRUE(Shown(manager->levelPassFailMenuParent));
  EXPECT_EQ(EventsWith(Status::Complete), 1);
}

// The 10x row passes 1000 and stops at 1300, after four steps. With no items the count never moves
// and nothing is banked, yet the menu must still open and the Complete event still go out.
INSTANTIATE_TEST_SUITE_P(Table, LevelEndRewardTest,
                         ::testing::Values(RewardCase{20, 7, 1, 320}, RewardCase{100, 10, 4, 1300},
                                           RewardCase{0, 9, 0, 0}));

TEST_F(LevelEndTest, LevelCompletedOffersNextLevelAndMultiplierAndUnlocksOnlyFromTheNewest) {
  StartLevel(5, 9);
  manager->LevelCompletedFunc();
  EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 9);
  // The default of -1 is no valid level, so it tells a key that was never written from one that
  // was saved.
  EXPECT_EQ(world->store().GetInt("HighestUnlockedLevel", -1), -1) << "nothing written";
  EXPECT_TRUE(Shown(manager->nextLevelBtn));
  EXPECT_TRUE(Shown(manager->coins2xBtn));
  EXPECT_FALSE(Shown(manager->replayBtn));
  EXPECT_FALSE(Shown(manager->skipLevelBtn));
  EXPECT_FALSE(Shown(manager->reviveBtn));
  EXPECT_FALSE(StaticChecks::canManualControl);
  EXPECT_EQ(manager->passOrFailTxt->text, "LEVEL COMPLETE");
  const std::vector<ScriptedAnalyticsSdk::Event> complete = {
      {Status::Complete, Sdk::Current().Device().AppVersion(), 5}};
  // Comparing the whole list also catches a surplus or repeated event, which a count by status
  // could miss.
  EXPECT_EQ(analytics().Events(), complete);

  StaticChecks::currentLevel = 9;
  manager->LevelCompletedFunc();
  EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 10);
  EXPECT_EQ(world->store().GetInt("HighestUnlockedLevel", -1), 10);
}

TEST_F(LevelEndTest, GameOverWithoutReviveOffersSkipOnTheNewestLevelAndMultiplierOnAnOlderOne) {
  for (const bool newest : {true, false}) {
    SCOPED_TRACE(newest ? "newest level" : "older level");
    StaticChecks::currentLevel = newest ? 6 : 4;
    StaticChecks::HighestUnlockedLevel = 6;
    // The first pass's game over uses up this flag; left false, the second pass would be ignored
    // like a repeated hit.
    StaticChecks::canCheckForGameOver = true;
    manager->canRevive = false;
    manager->collectedCoins = 12;
    analytics().Clear();
    manager->GameoverCallFunc();
    manager->GameoverCallFunc();  // a second hit during the game over is ignored
    EXPECT_EQ(EventsWith(Status::Fail), 1);
    EXPECT_EQ(manager->passOrFailTxt->text, "TRY AGAIN");
    EXPECT_TRUE(Shown(manager->levelPassFailMenuParent));
    EXPECT_TRUE(Shown(manager->replayBtn));
    EXPECT_FALSE(Shown(manager->reviveBtn));
    EXPECT_EQ(Shown(manager->skipLevelBtn), newest);
    EXPECT_EQ(Shown(manager->coins2xBtn), !newest);
  }
}

// Same older-level setup as the second pass of the test above, with 0 coins instead of 12, so the
// coins alone decide whether the multiplier appears.
TEST_F(LevelEndTest, AFailedRunWithNoCoinsOffersNoMultiplier) {
  StaticChecks::currentLevel = 4;
  StaticChecks::HighestUnlockedLevel = 6;
  manager->canRevive = false;
  manager->collectedCoins = 0;
  manager->GameoverCallFunc();
  EXPECT_TRUE(Shown(manager->replayBtn));
  EXPECT_FALSE(Shown(manager->coins2xBtn)) << "five times nothing is nothing";
  EXPECT_FALSE(Shown(manager->skipLevelBtn));
}

// The offer ticks every 0.1 s, so its 31 ticks end at 3.1 s. The checks bracket that at 3.05 s and
// 3.15 s, and the replay menu is read at 4.05 s.
TEST_F(LevelEndTest, TheReviveOfferRunsOutAfter31TicksWithOneFailThenReviveOfflineSendsAnother) {
  StartLevel(6, 6);
  StaticChecks::canManualControl = true;
  manager->GameoverCallFunc();
  EXPECT_FALSE(StaticChecks::canManualControl);
  EXPECT_TRUE(Shown(manager->reviveBtn));
  EXPECT_FALSE(Shown(manager->replayBtn));
  EXPECT_FALSE(manager->passOrFailTxt->gameObject()->activeSelf());

  world->Advance(1.5f);
  // One tick moves the fill by about 0.033, so the tolerance forgives being a single tick early or
  // late.
  EXPECT_NEAR(ReviveFill(), 0.5f, 0.04f) << "the fill rises over the offer";
  world->Advance(1.55f);  // 3.05 s: the 31st tick is still to come
  EXPECT_TRUE(Shown(manager->reviveBtn));
  EXPECT_EQ(EventsWith(Status::Fail), 0);
  world->Advance(0.1f);
  EXPECT_FALSE(Shown(manager->reviveBtn));
  EXPECT_EQ(EventsWith(Status::Fail), 1);

  world->Advance(0.9f);  // 4 s after the game over
  EXPECT_TRUE(Shown(manager->replayBtn));
  EXPECT_EQ(manager->passOrFailTxt->text, "TRY AGAIN");
  EXPECT_TRUE(Shown(manager->skipLevelBtn));

  web().SetOnline(false);
  manager->ReviveBtnFunc();
  EXPECT_FALSE(manager->canRevive);
  EXPECT_EQ(EventsWith(Status::Fail), 2) << "the no-revive branch sends its own";
  EXPECT_EQ(manager->popUpMsgTxt->text, manager->noInternetMsg);
  // Counts requests, not videos shown: offline, the video service must not even be asked.
  EXPECT_EQ(video().ShowRequests(), 0);
}

TEST_F(LevelEndTest, ReviveWithNoVideoReadyLetsTheOfferRunOutAndSendItsFail) {
  // Set before the level starts, so no video is ready when revive is pressed; the assert below
  // confirms it.
  video().SetLoadOutcome(engine::ScriptedRewardedVideoSdk::LoadOutcome::Pending);
  StartLevel(6, 6);
  ASSERT_FALSE(video().IsRewardedVideoReady());
  manager->GameoverCallFunc();
  world->Advance(0.5f);
  manager->ReviveBtnFunc();
  EXPECT_FALSE(manager->canRevive) << "the press spends the revive";
  EXPECT_EQ(video().VideosShown(), 0);

  const float fillAtPress = ReviveFill();
  world->Advance(1.0f);
  // A second adds about a third to the fill, so 0.25 leaves slack while still failing if the press
  // froze or restarted the offer.
  EXPECT_GT(ReviveFill(), fillAtPress + 0.25f) << "the fill keeps rising after the press";
  world->Advance(1.7f);  // 3.2 s after the game over: past the offer's 31 ticks
  EXPECT_FALSE(Shown(manager->reviveBtn));
  EXPECT_EQ(EventsWith(Status::Fail), 1);
  world->Advance(1.0f);
  EXPECT_TRUE(Shown(manager->replayBtn));
  EXPECT_TRUE(Shown(manager->levelPassFailMenuParent));
  EXPECT_FALSE(StaticChecks::canManualControl);
}

TEST_F(LevelEndTest, AWatchedReviveHandsBackControlFourSecondsLaterAndIsNotOfferedAgain) {
  StartLevel(6, 6);
  manager->GameoverCallFunc();
  world->Advance(0.5f);
  manager->ReviveBtnFunc();
  EXPECT_EQ(video().VideosShown(), 1);
  // The purpose is reset to the text "null", not to an empty string.
  EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "null");
  EXPECT_TRUE(StaticChecks::canCheckForGameOver);
  EXPECT_FALSE(Shown(manager->levelPassFailMenuParent));
  EXPECT_TRUE(Shown(manager->reviveCountDownParent));

  world->Advance(3.9f);
  EXPECT_FALSE(StaticChecks::canManualControl);
  world->Advance(0.2f);
  EXPECT_TRUE(StaticChecks::canManualControl);
  // By now 4.6 s have passed since the game over, well beyond the offer's 3.1 s, so a timer left
  // running would have sent its Fail.
  EXPECT_EQ(EventsWith(Status::Fail), 0) << "the paid revive stopped the offer's timer";

  manager->ReviveBtnFunc();
  EXPECT_EQ(video().VideosShown(), 1) << "one revive per attempt";
  manager->GameoverCallFunc();
  EXPECT_FALSE(Shown(manager->reviveBtn));
  EXPECT_TRUE(Shown(manager->replayBtn));
  EXPECT_EQ(EventsWith(Status::Fail), 1) << "the run that ends later sends its own";
}

// The reward runs on the player and the countdown on the manager, so a pop-up that stopped every
// coroutine on either object when closing would cut one of them short.
TEST_F(LevelEndTest, APopUpClosingItselfStopsOnlyItsOwnSequence) {
  StartLevel(3, 3);
  auto* player = world->Create("Player")->AddComponent<game::PlayerController>();
  world->Step();
  manager->PopUpMsgParentEnableFunc("coinsAdded");
  world->Advance(4.0f);  // its auto close is due in a second

  manager->collectedItemAsCoin = 20;
  manager->rewardReachedByNumberX = 7;
  player->StartCoroutine(manager->LevelEndRewardResultFunc());
  manager->StartCoroutine(manager->DelayGameplayManager("revive", 1.0f));
  world->Advance(1.5f);
  EXPECT_FALSE(Shown(manager->popUpMsgParent)) << "the pop-up closed itself";

  world->Advance(5.0f);
  EXPECT_FALSE(Shown(manager->reviveCountDownParent)) << "the countdown on the manager ran on";
  EXPECT_EQ(manager->collectedCoins, 320) << "the reward sequence ran to its end";
  EXPECT_TRUE(Shown(manager->levelPassFailMenuParent));
}

// The multiplier is five: 40 becomes 200. A second press that still worked would give 1000 and
// show another video.
TEST_F(LevelEndTest, CoinMultiplierVideoTurns40Into200Once) {
  StartLevel(2, 5);
  manager->LevelCompletedFunc();
  manager->collectedCoins = 40;
  manager->coins2XBtnFunc();
  EXPECT_EQ(manager->collectedCoins, 200);
  EXPECT_EQ(manager->collectedCoinsTxt->text, "200");
  EXPECT_FALSE(manager->coins2xBtn->GetComponent<Button>()->interactable);
  EXPECT_LT(manager->coins2xBtn->GetComponent<engine::Image>()->tint().a, 1.0f)
      << "the used multiplier looks spent";
  EXPECT_EQ(manager->popUpMsgTxt->text, manager->coinsAddedMsg);

  manager->coins2XBtnFunc();
  EXPECT_EQ(manager->collectedCoins, 200);
  EXPECT_EQ(video().VideosShown(), 1);
}

TEST_F(LevelEndTest, NextLevelOn100Loads101AndBanksTheCoinsReplayKeepsTheLevel) {
  StartLevel(100, 100);
  StaticChecks::totalCoins = 1000;
  manager->collectedCoins = 250;
  manager->NextLevelBtnFunc();
  // The scene load is checked only after these steps, which give it time to run.
  world->Step(2);
  EXPECT_EQ(StaticChecks::currentLevel, 101);
  EXPECT_EQ(StaticChecks::totalCoins, 1250);
  EXPECT_EQ(world->store().GetInt("totalCoins", -1), 1250);
  EXPECT_EQ(sceneLoads, 1);
}

TEST_F(LevelEndTest, ReplayBanksAFailedAttemptsCoinsOnTheSameLevel) {
  StartLevel(7, 9);
  StaticChecks::totalCoins = 100;
  manager->collectedCoins = 30;
  manager->ReplayBtnFunc();
  world->Step(2);
  EXPECT_EQ(StaticChecks::currentLevel, 7);
  EXPECT_EQ(world->store().GetInt("totalCoins", -1), 130);
  EXPECT_EQ(sceneLoads, 1);
}

TEST_F(LevelEndTest, CountersAtTheTopOfTheirRangeStopThereInsteadOfWrapping) {
  constexpr int kTop = 2147483647;
  StartLevel(kTop, kTop);
  // Only 647 below the top, so banking the collected coins must hit the limit.
  StaticChecks::totalCoins = 2147483000;
  manager->LevelCompletedFunc();
  EXPECT_EQ(StaticChecks::HighestUnlockedLevel, kTop);
  manager->collectedCoins = 1000000000;
  manager->coins2XBtnFunc();
  // Five times 1000000000 does not fit in an int, and signed overflow is undefined in C++, so the
  // limit has to apply before the result is stored.
  EXPECT_EQ(manager->collectedCoins, kTop);
  manager->SkipLevelAdPassFunc();  // unlocks one more level, then goes on as the next-level button
  world->Step(2);
  EXPECT_EQ(world->store().GetInt("HighestUnlockedLevel", -1), kTop);
  EXPECT_EQ(StaticChecks::totalCoins, kTop);
  EXPECT_EQ(world->store().GetInt("totalCoins", -1), kTop);
  EXPECT_EQ(StaticChecks::currentLevel, kTop);
}

TEST_F(LevelEndTest, AdFailByPurpose) {
  StartLevel(6, 6);
  StaticChecks::rewardedVideAdsWatchPurpose = "revive";
  manager->GameoverCallFunc();
  manager->canRevive = false;  // spent by the press that asked for the video
  manager->AdFailFunc();
  EXPECT_FALSE(Shown(manager->reviveBtn));
  EXPECT_TRUE(Shown(manager->replayBtn)) << "the no-revive game over";
  EXPECT_EQ(manager->popUpMsgTxt->text, manager->adFailMsg);

  // A purpose with no branch of its own is expected to leave a log line.
  StaticChecks::rewardedVideAdsWatchPurpose = "shop";
  manager->AdFailFunc();
  EXPECT_TRUE(Log::Contains("ad Failed Calls for some other purpose"));
}

}  // namespace
