// The warnings before harm, played in the shipped game scene: every enemy shows its cue at
// least a second before it can hurt the character, shots are announced by the muzzle's glow,
// threats out of view get an arrow at the screen's edge, and a hit flashes the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/Startup.h"
#include "enemies/MeleeEnemy.h"
#include "enemies/NoticeCue.h"
#include "enemies/Projectiles.h"
#include "enemies/RangedEnemies.h"
#include "enemies/ShotTelegraph.h"
#include "level/GameplayManager.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "player/PlayerController.h"
#include "presentation/ThreatCues.h"
#include "state/StaticChecks.h"
#include "support/TestWorld.h"

namespace enemies_test {
namespace {

using engine::GameObject;
using game::StaticChecks;

class WarningsTest : public ::testing::Test {
 protected:
  WarningsTest() {
    app::RegisterComponentTypes();
    EXPECT_EQ(testing_support::LoadShippedMaterials(), "");
    engine::ContentLibrary::Of(world.engine()).SetAssetsDir(engine::AssetPaths::Root());
    EXPECT_EQ(engine::RegisterBuildScenes(world.engine(), engine::AssetPaths::Root()), "");
  }

  // Opens the shipped game on `level` and presses play.
  void Play(int level) {
    StaticChecks::currentLevel = level;
    StaticChecks::HighestUnlockedLevel = level;
    world.engine().LoadSceneAsync(0);
    world.Advance(3.0f);
    manager = game::GameplayManager::_instance();
    ASSERT_NE(manager, nullptr);
    StaticChecks::currentLevel = level;
    manager->PlayBtnFunc();
    world.Advance(0.5f);
    ASSERT_TRUE(StaticChecks::canManualControl);
    cues = game::ThreatCues::_instance();
    ASSERT_NE(cues, nullptr) << "the game canvas carries the warnings";
  }

  // A copy of a shipped prefab in the running level, `ahead` metres in front of the character.
  GameObject* Place(const std::string& file, float ahead) {
    std::string error;
    GameObject* prefab = engine::ContentLibrary::Of(world.engine()).LoadPrefab(file, error);
    EXPECT_NE(prefab, nullptr) << error;
    engine::Transform* player = game::PlayerController::_instance()->transform();
    return engine::Instantiate(*prefab, player->position() + player->forward() * ahead,
                               player->rotation());
  }

  static bool MarkerShown(const game::NoticeCue& cue) {
    return cue.marker && cue.marker->activeInHierarchy();
  }
  static float Now() { return engine::Time::time(); }

  testing_support::TestWorld world;
  game::GameplayManager* manager = nullptr;
  game::ThreatCues* cues = nullptr;
};

// Level 1 as a player who never throws: the enemies walk in; the one that reaches the
// character had shown its cue (marker and tint) at least a second before its blow.
TEST_F(WarningsTest, EveryMeleeEnemyShowsItsCueAtLeastASecondBeforeItsBlowLands) {
  Play(1);
  std::map<const game::MeleeEnemy*, float> cueAt;
  const game::MeleeEnemy* attacker = nullptr;
  float blowAt = -1.0f;
  for (int frame = 0; frame < 60 * 40 && blowAt < 0.0f; ++frame) {
    world.Step();
    for (game::MeleeEnemy* enemy : engine::FindObjectsOfType<game::MeleeEnemy>()) {
      auto* cue = enemy->gameObject()->GetComponent<game::NoticeCue>();
      ASSERT_NE(cue, nullptr) << enemy->gameObject()->name() << " has no cue";
      if (MarkerShown(*cue) && !cueAt.contains(enemy)) cueAt[enemy] = Now();
      if (!enemy->attackAvailable()) attacker = enemy;
    }
    if (!cues->caption().empty()) blowAt = Now();
  }
  ASSERT_GE(blowAt, 0.0f) << "an enemy reached the idle character";
  ASSERT_NE(attacker, nullptr);
  ASSERT_TRUE(cueAt.contains(attacker)) << "the attacker never showed its cue";
  EXPECT_GE(blowAt - cueAt[attacker], game::NoticeCue::kWarningLead);
  EXPECT_EQ(cues->caption(), "CAUGHT BY AN ENEMY!");
  EXPECT_TRUE(cues->flashShown());
}

// The worst case: the character walks into an enemy that never noticed it. Its cue comes up
// with the attack, and the blow waits the whole lead.
TEST_F(WarningsTest, AnEnemyCaughtUnawaresStillWarnsASecondBeforeItsBlow) {
  Play(1);
  GameObject* root = Place("prefabs/enemies/SmallEnemy.json", 0.3f);
  auto* cue = root->GetComponentInChildren<game::NoticeCue>();
  ASSERT_NE(cue, nullptr);
  float cueAt = -1.0f;
  float blowAt = -1.0f;
  for (int frame = 0; frame < 60 * 3 && blowAt < 0.0f; ++frame) {
    world.Step();
    if (cueAt < 0.0f && MarkerShown(*cue)) cueAt = Now();
    if (!cues->caption().empty()) blowAt = Now();
  }
  ASSERT_GE(cueAt, 0.0f);
  ASSERT_GE(blowAt, 0.0f);
  EXPECT_GE(blowAt - cueAt, game::NoticeCue::kWarningLead);
}

// A shooter woken in front of the character: its cue, then the muzzle's glow, then the shot,
// the shot at least a second after the cue; the shot reaching the character says what hit.
TEST_F(WarningsTest, AShooterWarnsAndChargesBeforeItsShotAndTheHitSaysWhatHit) {
  Play(1);
  world.Advance(1.0f);  // past the firing loop's first second
  GameObject* shooter = Place("prefabs/enemies/Shooter.json", 4.0f);
  auto* cue = shooter->GetComponent<game::NoticeCue>();
  auto* glow = shooter->GetComponentInChildren<game::ChargeGlow>(true);
  ASSERT_NE(cue, nullptr);
  ASSERT_NE(glow, nullptr);
  world.Step();
  shooter->GetComponent<game::Enemy_Ai_Custom_CK>()->isActive = true;
  float cueAt = -1.0f, glowAt = -1.0f, shotAt = -1.0f;
  for (int frame = 0; frame < 60 * 4 && shotAt < 0.0f; ++frame) {
    world.Step();
    if (cueAt < 0.0f && MarkerShown(*cue)) cueAt = Now();
    if (glowAt < 0.0f && glow->gameObject()->activeInHierarchy()) glowAt = Now();
    if (!engine::FindObjectsOfType<game::EnemyBullet>().empty()) shotAt = Now();
  }
  ASSERT_GE(cueAt, 0.0f);
  ASSERT_GE(glowAt, 0.0f) << "the muzzle glowed";
  ASSERT_GE(shotAt, 0.0f);
  EXPECT_LT(cueAt, glowAt);
  EXPECT_LE(glowAt, shotAt - glow->chargeSeconds + 0.05f) << "the glow swells the whole charge";
  EXPECT_GE(shotAt - cueAt, game::NoticeCue::kWarningLead);

  for (int frame = 0; frame < 60 * 8 && cues->caption().empty(); ++frame) world.Step();
  EXPECT_EQ(cues->caption(), "HIT BY A SHOOTER'S SHOT!");
}

// An alert enemy behind the camera gets an arrow on the screen's edge; once in view, or dead,
// the arrow goes.
TEST_F(WarningsTest, AThreatOutOfViewGetsAnArrowAtTheScreensEdge) {
  Play(1);
  GameObject* root = Place("prefabs/enemies/SmallEnemy.json", -6.0f);
  auto* enemy = root->GetComponentInChildren<game::MeleeEnemy>();
  enemy->isActive = true;
  world.Step(2);
  ASSERT_EQ(cues->arrowsShown(), 1);
  const engine::Vector2 at = cues->arrowAt(0);
  const bool onEdge = std::min({at.x, 1.0f - at.x, at.y, 1.0f - at.y}) < 0.15f;
  EXPECT_TRUE(onEdge) << at.x << ", " << at.y;

  root->GetComponentInChildren<game::NoticeCue>()->Quiet();
  world.Step();
  EXPECT_EQ(cues->arrowsShown(), 0);
}

}  // namespace
}  // namespace enemies_test
