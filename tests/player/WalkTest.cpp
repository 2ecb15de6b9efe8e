/*
 * Checks how the character walks from checkpoint to checkpoint and what happens at the finish, at
 * game over and in timed actions. A walk is raised by two flags, waits half a second, moves the
 * character, and ends or goes on when a checkpoint's trigger is entered, which also advances the
 * static checkpoint number and the progress fill. Some tests let frames and physics do this, while
 * others call OnTriggerEnter directly to look at the bookkeeping alone. Checkpoints must be
 * created before Spawn, whose first frame has the level layout count its lists.
 */
#include <string>

#include "PlayerFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "progression/LevelProgressHandler.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using game::LevelProgressHandler;
using game::LevelsVariables;
using game::PlayerController;
using game::StaticChecks;

class WalkTest : public player_test::PlayerTest {
 protected:
  // Appends to the level's list in call order, so calls must follow the order of the walk. The
  // collider is a trigger: the character passes into it and is told, rather than being blocked.
  GameObject* Checkpoint(float z) {
    GameObject* point = world->Create("Checkpoint");
    point->SetTag("checkpoint");
    point->transform()->SetPosition({0, 0, z});
    point->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    level->allCheckpoints.emplace_back(point);
    return point;
  }
  // What the enemy group does when its last enemy is gone.
  void RaiseWalk() {
    // Needs a spawned player. The first flag says that a walk is under way, and the second asks
    // for the start delay and stays true until that delay is begun.
    PlayerController::isMovingToNextPoint = true;
    player->canWalkingDelay = true;
  }
  float Z() const { return character->transform()->position().z; }
  // Counts how many of the animator flags dance0 to dance8 are on, so both a missing choice and a
  // double one show up.
  int DancesOn() {
    int on = 0;
    for (int i = 0; i < 9; ++i) on += animator().GetBool("dance" + std::to_string(i)) ? 1 : 0;
    return on;
  }
};

TEST_F(WalkTest, ARaisedWalkSetsOffHalfASecondLaterAndStopsAtTheCheckpoint) {
  // A Ref tests false once its object is destroyed, which is how the removal is seen later without
  // touching a dead pointer.
  Ref<GameObject> first(Checkpoint(10));
  Checkpoint(30);
  Checkpoint(50);
  Checkpoint(70);
  Spawn();
  LevelsVariables::totalCheckPointCount = 4;
  // With four checkpoints each is worth 1/4, so reaching one takes the fill from 0.1 to 0.35.
  LevelProgressHandler::currentFillAmount = 0.1f;
  ThrowNow();  // the axe is out when the walk starts

  RaiseWalk();
  // 0.45 s is just inside the start delay and 0.55 s just past it. The animator changes to walking
  // at once, before the character moves.
  world->Advance(0.45f);
  EXPECT_FLOAT_EQ(Z(), 0.0f) << "still waiting for the start delay";
  EXPECT_TRUE(animator().GetBool("walking"));
  EXPECT_FALSE(animator().GetBool("aiming"));
  world->Advance(0.1f);
  EXPECT_GT(Z(), 0.0f);

  world->Advance(1.0f);
  EXPECT_FALSE(PlayerController::isMovingToNextPoint);
  EXPECT_FALSE(player->canStartToMove);
  EXPECT_EQ(PlayerController::currentCheckPointNum, 1);
  EXPECT_FALSE(first) << "the reached checkpoint is removed";
  EXPECT_NEAR(Z(), 10.0f, 0.7f) << "stops where the trigger is entered";
  EXPECT_FLOAT_EQ(LevelProgressHandler::currentFillAmount, 0.35f);
  EXPECT_TRUE(animator().GetBool("aiming"));
  EXPECT_FALSE(animator().GetBool("walking"));
  // Either state is right, since the recall started at the stop may or may not have reached the
  // hand yet.
  EXPECT_TRUE(thrower->pulling || thrower->hasWeapon) << "the axe out is called back";

  const float stopped = Z();
  // Spawn leaves one enemy group counted as standing, and that is what holds the next walk back.
  world->Advance(1.0f);
  EXPECT_FLOAT_EQ(Z(), stopped) << "a group still stands: no new walk";
}

TEST_F(WalkTest, AWalkRaisedDuringARecallWaitsForTheCatch) {
  Checkpoint(10);
  Spawn();
  ThrowNow();
  thrower->WeaponStartPull();
  RaiseWalk();
  // Ten frames lie well inside the 24 that a recall takes, so the raised walk is seen while it is
  // still held back.
  world->Step(10);
  EXPECT_TRUE(thrower->pulling);
  EXPECT_FALSE(animator().GetBool("walking")) << "no animator change while the axe flies back";
  EXPECT_TRUE(player->canWalkingDelay) << "the start delay is not started yet";

  for (int i = 0; i < 30 && !thrower->hasWeapon; ++i) world->Step();
  ASSERT_TRUE(thrower->hasWeapon);
  world->Step();
  EXPECT_TRUE(animator().GetBool("walking"));
  // The half second runs from the catch and not from the raising of the walk: about 0.4 s after it
  // the character still stands, and about 0.6 s after it has moved.
  world->Advance(0.4f);
  EXPECT_FLOAT_EQ(Z(), 0.0f);
  world->Advance(0.2f);
  EXPECT_GT(Z(), 0.0f);
}

TEST_F(WalkTest, TheLastGroupClearedRaisesWalksUntilTheFinishLine) {
  Checkpoint(6);
  Checkpoint(12);
  Spawn();
  // Spawn sets this count to 1 to keep walks from raising themselves. At 0 the controller raises
  // them without RaiseWalk, and keeps doing so while checkpoints are left.
  LevelsVariables::totalEnemyGroupCount = 0;
  world->Advance(0.6f);
  EXPECT_TRUE(PlayerController::isMovingToNextPoint);
  world->Advance(1.2f);
  EXPECT_EQ(PlayerController::currentCheckPointNum, 2) << "passes the checkpoints without a stop";

  // Past the end of the list nothing is raised and the character stands.
  const float end = Z();
  world->Advance(1.0f);
  EXPECT_FALSE(PlayerController::isMovingToNextPoint);
  EXPECT_FLOAT_EQ(Z(), end);
}

// Each entry adds one checkpoint's share, 1/4 here. A checkpoint that would reach one is held at
// 0.99 and the finish at 0.9, so a finish entered at 0.99 lowers the fill. With no checkpoints
// both tags land on their cap.
TEST_F(WalkTest, ProgressGrowsByOneCheckpointAndIsCappedDifferentlyAtTheFinish) {
  const struct {
    const char* name;
    int checkpoints;
    float fill;
    const char* tag;
    float expected;
  } cases[] = {
      {"a checkpoint", 4, 0.5f, "checkpoint", 0.75f},
      {"a checkpoint reaching one", 4, 0.75f, "checkpoint", 0.99f},
      {"the finish from 0.99", 4, 0.99f, "Finish", 0.9f},
      {"the finish below one", 4, 0.25f, "Finish", 0.5f},
      {"no checkpoints, a checkpoint", 0, 0.1f, "checkpoint", 0.99f},
      {"no checkpoints, the finish", 0, 0.1f, "Finish", 0.9f},
  };
  Spawn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The finish counts only while this flag is false, and a finish case sets it, so it is cleared
    // for each row.
    StaticChecks::isLevelFinish = false;
    LevelsVariables::totalCheckPointCount = c.checkpoints;
    LevelProgressHandler::currentFillAmount = c.fill;
    GameObject* other = world->Create("Other");
    other->SetTag(c.tag);
    // The call stands in for a physics contact, so the object needs only its tag and a collider,
    // wherever it stands.
    player->OnTriggerEnter(*other->AddComponent<engine::BoxCollider>());
    EXPECT_FLOAT_EQ(LevelProgressHandler::currentFillAmount, c.expected);
  }
}

TEST_F(WalkTest, TheFinishLineCountsOnceAndLightsItsFountains) {
  Spawn();
  // Four checkpoints make the share 0.25. The fill starts at 0, so one counted entry gives 0.25
  // and a second one would give 0.5.
  LevelsVariables::totalCheckPointCount = 4;
  GameObject* finish = world->Create("Finish");
  finish->SetTag("Finish");
  GameObject* fountain = world->Create("Finish_Confetti_Fountain");
  fountain->transform()->SetParent(finish->transform());
  fountain->SetActive(false);
  GameObject* other = world->Create("Finish_Confetti_Fountain (1)");
  other->transform()->SetParent(finish->transform());
  other->SetActive(false);
  auto* collider = finish->AddComponent<engine::BoxCollider>();
  PlayerController::isMovingToNextPoint = true;

  player->OnTriggerEnter(*collider);
  EXPECT_TRUE(StaticChecks::isLevelFinish);
  EXPECT_TRUE(fountain->activeSelf());
  EXPECT_FALSE(other->activeSelf()) << "only the exact name";
  EXPECT_FLOAT_EQ(LevelProgressHandler::currentFillAmount, 0.25f);
  EXPECT_TRUE(PlayerController::isMovingToNextPoint) << "the walk under way goes on";
  player->OnTriggerEnter(*collider);
  EXPECT_FLOAT_EQ(LevelProgressHandler::currentFillAmount, 0.25f) << "a second entry is ignored";
}

// The three flags are the conditions for a dance, and dances is how many animator flags must be on
// afterwards. Each row after the first takes away one condition.
struct DanceCase {
  const char* name;
  bool finished, miniGame, dance;
  int dances;
};

class WalkDanceTest : public WalkTest, public ::testing::WithParamInterface<DanceCase> {};

TEST_P(WalkDanceTest, ADanceIsChosenOnceOnlyWhenTheRewardIsShownAfterTheFinish) {
  const DanceCase& c = GetParam();
  Spawn();
  StaticChecks::isLevelFinish = c.finished;
  player->isMiniGameFinished = c.miniGame;
  player->canDanceAtLevelEnd = c.dance;
  world->Step();
  EXPECT_EQ(DancesOn(), c.dances);
  // The request is used up only by a dance. With the reward not shown it stays true and waits, and
  // with everything set it turns false, which is why 30 more frames add no second dance.
  EXPECT_EQ(player->canDanceAtLevelEnd, c.dance && c.dances == 0);
  world->Step(30);
  EXPECT_EQ(DancesOn(), c.dances) << "chosen once";
}

INSTANTIATE_TEST_SUITE_P(Walk, WalkDanceTest,
                         ::testing::Values(DanceCase{"EverythingSet", true, true, true, 1},
                                           DanceCase{"RewardNotShown", true, false, true, 0},
                                           DanceCase{"NoDanceDue", true, true, false, 0},
                                           DanceCase{"LevelNotFinished", false, true, true, 0}),
                         [](const ::testing::TestParamInfo<DanceCase>& info) {
                           return info.param.name;
                         });

TEST_F(WalkTest, EverySeedPicksOneOfTheNineDances) {
  Spawn();
  StaticChecks::isLevelFinish = true;
  player->isMiniGameFinished = true;
  for (uint64_t seed = 0; seed < 40; ++seed) {
    // A dance flag stays on once set, so all nine are cleared before each seed. The request is
    // raised again as well, because the previous choice used it up.
    for (int i = 0; i < 9; ++i) animator().SetBool("dance" + std::to_string(i), false);
    engine::Random::InitState(seed);
    player->canDanceAtLevelEnd = true;
    world->Step();
    // DancesOn looks at numbers 0 to 8 only, so a choice outside that range would count as 0 and
    // fail here.
    EXPECT_EQ(DancesOn(), 1) << "seed " << seed;
  }
}

TEST_F(WalkTest, GameOverAndReviveOnlySwitchDieAndControl) {
  Checkpoint(10);
  Checkpoint(20);
  Spawn();
  // Sets up a walk in progress by hand. No frame runs after this, so whatever the later checks
  // read was left by the two calls alone.
  PlayerController::isMovingToNextPoint = true;
  PlayerController::currentCheckPointNum = 1;
  player->canStartToMove = true;

  player->GameOverAtPlayerSideFunc();
  EXPECT_FALSE(StaticChecks::canManualControl);
  EXPECT_TRUE(animator().GetBool("die"));
  EXPECT_TRUE(PlayerController::isMovingToNextPoint);
  EXPECT_EQ(PlayerController::currentCheckPointNum, 1);
  EXPECT_TRUE(player->canStartToMove);

  player->PlayerReviveSuccessFunc();
  EXPECT_TRUE(StaticChecks::canManualControl);
  EXPECT_FALSE(animator().GetBool("die"));
  EXPECT_EQ(PlayerController::currentCheckPointNum, 1);
}

TEST_F(WalkTest, DelayedActionsByPurpose) {
  Spawn();
  // The boost speed applies as soon as the coroutine starts, and the start speed returns after 5
  // s.
  player->StartCoroutine(player->DelayFunc("stopboost"));
  EXPECT_FLOAT_EQ(player->playerAutoMoveSpeed, PlayerController::playerBoostSpeed);
  world->Advance(5.1f);
  EXPECT_FLOAT_EQ(player->playerAutoMoveSpeed, PlayerController::playerStartSpeed);

  // Shooting is barred at once and allowed again within 0.15 s.
  player->StartCoroutine(player->DelayFunc("bulletshotdelay"));
  EXPECT_FALSE(player->canShoot);
  world->Advance(0.15f);
  EXPECT_TRUE(player->canShoot);

  player->StartCoroutine(player->DelayFunc("levelfinish"));
  // This purpose acts after a wait: by 0.45 s control is off and the character is scaled to 0.7.
  world->Advance(0.45f);
  EXPECT_FALSE(StaticChecks::canManualControl);
  EXPECT_EQ(character->transform()->localScale(), (Vector3{0.7f, 0.7f, 0.7f}));

  // The animator has numbered dance flags, but "dance" is no purpose of DelayFunc, so it is logged
  // without waiting for a frame.
  player->StartCoroutine(player->DelayFunc("dance"));
  EXPECT_TRUE(engine::Log::Contains("PlayerController delayed action: no such name \"dance\""));
}

}  // namespace
