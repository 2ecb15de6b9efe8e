#include <gtest/gtest.h>

#include <vector>

#include "ShippedGameFixture.h"
#include "enemies/HealthHandler.h"
#include "enemies/MeleeEnemy.h"
#include "platform/core/Objects.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "player/PlayerController.h"
#include "state/StaticChecks.h"

namespace {

using game::MeleeEnemy;
using game::PlayerController;
using game::StaticChecks;

// The first level of the shipped scene, played without a throw until an enemy reaches the
// character, then revived.
class ReviveTest : public level_test::ShippedGameTest, public ::testing::WithParamInterface<int> {
 protected:
  // Plays on until the run is lost; the enemies whose attack landed.
  std::vector<engine::Ref<MeleeEnemy>> LoseTheRun() {
    std::vector<engine::Ref<MeleeEnemy>> attackers;
    for (int i = 0; i < 60 * 90 && StaticChecks::canCheckForGameOver; ++i) world.Step();
    EXPECT_FALSE(StaticChecks::canCheckForGameOver) << "no enemy reached the character";
    for (MeleeEnemy* enemy : engine::FindObjectsOfType<MeleeEnemy>())
      if (!enemy->attackAvailable()) attackers.emplace_back(enemy);
    return attackers;
  }
  void ThrowAtTheCentre(int throws) {
    const engine::Vector2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    for (int i = 0; i < throws; ++i) {
      input().TouchDown(0, centre).Then(2).TouchUp(0);
      world.Advance(1.5f);
    }
  }
};

TEST_P(ReviveTest, TheEnemyThatCaughtTheCharacterIsTakenOutOnceControlIsBack) {
  OpenGame();
  PlayUntilControl();
  std::vector<engine::Ref<MeleeEnemy>> attackers = LoseTheRun();
  ASSERT_FALSE(attackers.empty());
  // As drawn, and at 50 (of the 25 or 50 drawn): an enemy that survives one hit.
  for (const auto& enemy : attackers)
    if (auto* health = enemy->gameObject()->GetComponent<game::HealthHandler>();
        health && GetParam() == 1)
      health->enemyCurrentHealth = 50.0f;
  world.Advance(1.0f);
  manager->ReviveBtnFunc();
  world.Advance(5.0f);
  ASSERT_TRUE(StaticChecks::canManualControl) << "revived";

  ThrowAtTheCentre(3);
  for (const auto& enemy : attackers) EXPECT_FALSE(enemy) << "the attacker still stands";
}

INSTANTIATE_TEST_SUITE_P(Attackers, ReviveTest, ::testing::Values(0, 1));

}  // namespace
