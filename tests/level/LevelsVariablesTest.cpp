#include "LevelFixture.h"
#include "level/EnemyGroup.h"
#include "platform/core/Statics.h"
#include "player/LevelsVariables.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"

using namespace engine;
using game::EnemyGroup;
using game::LevelsVariables;
using game::PlayerController;
using game::ThrowController;

namespace {

class LevelsVariablesTest : public level_test::LevelTest {};

TEST_F(LevelsVariablesTest, CountsAuthoredSlotsAtStartAndTheJKeyLowersThePastZero) {
  auto* level = Object("Level")->AddComponent<LevelsVariables>();
  level->allEnemyGroups = {Ref<GameObject>(Object("G1")), Ref<GameObject>()};  // an empty slot
  level->allCheckpoints = {Ref<GameObject>(Object("C1")), Ref<GameObject>(Object("C2")),
                           Ref<GameObject>(Object("C3"))};
  world->Step();
  EXPECT_EQ(LevelsVariables::totalEnemyGroupCount, 2);
  EXPECT_EQ(LevelsVariables::totalCheckPointCount, 3);

  for (int expected : {1, 0, -1}) {
    PressKey(KeyCode::J);
    EXPECT_EQ(LevelsVariables::totalEnemyGroupCount, expected);
  }
  Statics::ResetAll();
  EXPECT_EQ(LevelsVariables::totalEnemyGroupCount, 0);
}

// A group with two enemies, a player and a throw controller.
class EnemyGroupTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    player = Object("Player")->AddComponent<PlayerController>();
    thrower = player->gameObject()->AddComponent<ThrowController>();
    group = Object("Group");
    group->AddComponent<EnemyGroup>();
    first = Object("Enemy1", group->transform());
    second = Object("Enemy2", group->transform());
    LevelsVariables::totalEnemyGroupCount = 3;
    world->Step();
  }
  bool Cleared() const { return LevelsVariables::totalEnemyGroupCount == 2; }

  PlayerController* player = nullptr;
  ThrowController* thrower = nullptr;
  GameObject* group = nullptr;
  GameObject* first = nullptr;
  GameObject* second = nullptr;
};

TEST_F(EnemyGroupTest, ClearsOnlyWhenEmptyAndTheAxeIsNotComingBack) {
  Ref<GameObject> groupRef(group);
  Destroy(first);
  world->Step(2);
  EXPECT_FALSE(Cleared()) << "one enemy still stands";

  // The last enemy leaves by being moved out of the group; the axe is still being recalled.
  second->transform()->SetParent(nullptr);
  thrower->pulling = true;
  world->Step(3);
  EXPECT_FALSE(Cleared());
  EXPECT_FALSE(PlayerController::isMovingToNextPoint);
  EXPECT_TRUE(groupRef);

  thrower->pulling = false;
  world->Step();
  EXPECT_TRUE(Cleared());
  EXPECT_TRUE(PlayerController::isMovingToNextPoint);
  EXPECT_TRUE(player->canWalkingDelay);
  EXPECT_FALSE(groupRef) << "the group removes itself at the end of the frame";
  world->Step(3);
  EXPECT_TRUE(Cleared()) << "counted once";
}

// Emptied while the character is on its way, a group still counts as cleared at once, and the
// walk it owes starts once the character has stopped at the checkpoint.
TEST_F(EnemyGroupTest, AGroupEmptiedDuringAWalkWalksOnOnceTheCharacterStops) {
  Object("Layout")->AddComponent<LevelsVariables>();
  world->Step();
  LevelsVariables::totalEnemyGroupCount = 3;
  PlayerController::isMovingToNextPoint = true;
  player->canWalkingDelay = false;
  Destroy(first);
  Destroy(second);
  world->Step(3);
  EXPECT_TRUE(Cleared());
  EXPECT_EQ(LevelsVariables::walksOwed, 1);

  PlayerController::isMovingToNextPoint = false;  // arrived
  world->Step();
  EXPECT_TRUE(PlayerController::isMovingToNextPoint) << "the owed walk";
  EXPECT_EQ(LevelsVariables::walksOwed, 0);
}

TEST_F(EnemyGroupTest, ThreeGroupsClearedLeaveNoneStanding) {
  // This fixture's group plus two groups that start empty.
  for (const char* name : {"GroupB", "GroupC"}) Object(name)->AddComponent<EnemyGroup>();
  Destroy(first);
  Destroy(second);
  world->Step(2);
  EXPECT_EQ(LevelsVariables::totalEnemyGroupCount, 0);
  EXPECT_EQ(FindObjectsOfType<EnemyGroup>().size(), 0u);
}

}  // namespace
