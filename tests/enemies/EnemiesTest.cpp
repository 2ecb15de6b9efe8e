/*
 * Runs small and big melee enemies in a simulated world and checks their health, hits, deaths,
 * coin payments, attacks and the game over that follows. A test builds its enemies through the
 * fixture, strikes them with AxeHits or passes them trigger events, then lets time pass with Step
 * or Advance before it reads the outcome. The manager, the thrower and the static flags in
 * StaticChecks carry state between the enemies and the test, so several tests reset them halfway.
 * An enemy whose isActive is unset takes no damage from the axe, which is why most tests set it
 * first.
 */
#include <algorithm>
#include <vector>

#include "enemies/EnableOneRandomObject.h"
#include "enemies/EnemyFixture.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/math/GlmConvert.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerController.h"
#include "presentation/CameraShake.h"

namespace enemies_test {
namespace {

using game::StaticChecks;

// Twenty-four enemies are made so that both values turn up: if each were equally likely, missing
// one of them would have a chance of 2 in 2^24.
TEST_F(EnemyTest, HealthIsDrawnAsTwentyFiveOrFiftyAndLogged) {
  // The log is shared, so it is emptied first; otherwise a line from an earlier test could satisfy
  // the check at the end.
  engine::Log::Clear();
  std::vector<float> seen;
  for (int i = 0; i < 24; ++i) {
    engine::GameObject* enemy = Fighter("Enemy", nullptr);
    world->Step();
    const auto* health = enemy->GetComponent<game::HealthHandler>();
    EXPECT_TRUE(health->enemyTotalHealth == 25.0f || health->enemyTotalHealth == 50.0f);
    EXPECT_EQ(health->enemyCurrentHealth, health->enemyTotalHealth);
    seen.push_back(health->enemyTotalHealth);
  }
  // Exact float comparison works here because 25 and 50 have exact float values and are not the
  // result of rounding arithmetic.
  EXPECT_NE(std::count(seen.begin(), seen.end(), 25.0f), 0);
  EXPECT_NE(std::count(seen.begin(), seen.end(), 50.0f), 0);
  EXPECT_TRUE(engine::Log::Contains("TOTAL START HEALT : 25") ||
              engine::Log::Contains("TOTAL START HEALT : 50"));
}

// Blue and red go in as arguments, yet the material must end on green, which is only in
// enemyStartColor. Neither argument may decide the final colour.
TEST_F(EnemyTest, FlashEndsOnTheStartColourWhateverWasPassedIn) {
  engine::GameObject* enemy = Fighter("Enemy", nullptr);
  auto* health = enemy->GetComponent<game::HealthHandler>();
  health->enemyColorMat = std::make_shared<engine::Material>("Enemy");
  health->enemyStartColor = engine::Color::green();
  world->Step();
  health->StartCoroutine(health->FlashObject(health->enemyColorMat, engine::Color::blue(),
                                             engine::Color::red(), 0.25f, 0.05f));
  world->Step();
  EXPECT_EQ(engine::ToEngine(health->enemyColorMat->Color()), engine::Color::red());
  // Half a second outlasts both the 0.25 and the 0.05 passed in, so the flash has finished by the
  // time the colour is read.
  world->Advance(0.5f);
  EXPECT_EQ(engine::ToEngine(health->enemyColorMat->Color()), engine::Color::green());
}

// The bar's width is its starting width times current over total health: one hit takes 50 to 25,
// so 0.8 becomes 0.4. Two more hits bring health to -25, but the width stops at zero and does not
// turn negative.
TEST_F(EnemyTest, WorldHealthBarShrinksWithItsFillAndStopsEmpty) {
  engine::GameObject* enemy = Fighter("Enemy", nullptr);
  auto* health = enemy->GetComponent<game::HealthHandler>();
  engine::Transform* bar = health->enemyHealthBarImage->transform();
  bar->gameObject()->AddComponent<engine::MeshRenderer>()->SetMesh("cube");
  // A starting width other than 1 shows that the bar scales from its own size and is not simply
  // set to the fill.
  bar->SetLocalScale({0.8f, 0.1f, 0.1f});
  world->Step();
  // Health is fixed after the first step so that the random draw of a starting enemy cannot
  // replace the 50.
  SetHealth(enemy, 50);
  health->TakeDamage();
  EXPECT_NEAR(bar->localScale().x, 0.4f, 1e-5f);
  health->TakeDamage();
  health->TakeDamage();
  EXPECT_EQ(bar->localScale().x, 0.0f);
  EXPECT_EQ(health->enemyCurrentHealth, -25.0f) << "hits beyond zero are not refused";
}

// Both kinds of enemy lose one hit of 25 from a single press, while the inactive one keeps its 50.
TEST_F(EnemyTest, DebugKeyHitsEveryActiveEnemyOnce) {
  auto* a = SmallEnemy(50);
  auto* b = BigEnemy(50);
  auto* hidden = BigEnemy(50, {3, 0, 5});
  hidden->gameObject()->SetActive(false);
  // The pointer is dereferenced at once, so the test relies on the scripted backend being the
  // current input.
  auto& input = *engine::InputSystem::Current()->backendAs<engine::ScriptedInputBackend>();
  input.KeyDown(engine::KeyCode::Q);
  world->Step();
  // The second step runs with the key released, so a hit that repeated after the press would leave
  // less than 25.
  input.KeyUp(engine::KeyCode::Q);
  world->Step();
  EXPECT_EQ(Health(a->gameObject()), 25.0f);
  EXPECT_EQ(Bar(a->gameObject()), 0.5f);
  EXPECT_EQ(Health(b->gameObject()), 25.0f);
  EXPECT_EQ(Health(hidden->gameObject()), 50.0f);
}

// Health 25 falls to the first hit, 50 to the second; the big enemy's object goes 1.5 s after
// its killing hit, the small enemy's root 1.5 s after its ragdoll shows.
struct HitsToDie {
  bool small;
  float health;
  // A hit takes 25, so this is health divided by 25, and the last hit counted is the killing one.
  int hits;
};

class EnemyDeathTest : public EnemyTest, public ::testing::WithParamInterface<HitsToDie> {};

// Follows one enemy through its survived hits, its killing hit and the removal of its object from
// the group.
TEST_P(EnemyDeathTest, FallsToItsLastHitAndLeavesTheGroup) {
  const HitsToDie c = GetParam();
  engine::GameObject* group = Object("Enemy Group");
  game::MeleeEnemy* enemy = nullptr;
  // A Ref turns false when its object is destroyed, so it can still be tested afterwards, where a
  // raw pointer would dangle.
  engine::Ref<engine::GameObject> removed;
  if (c.small) {
    auto* small = SmallEnemy(c.health);
    // The small enemy's controller sits on a body below a root. The root is what joins the group
    // and what must disappear, so the parent is used here, whereas the big enemy is a single
    // object.
    small->transform()->parent()->SetParent(group->transform());
    enemy = small;
    removed = small->transform()->parent()->gameObject();
  } else {
    auto* big = BigEnemy(c.health);
    big->transform()->SetParent(group->transform());
    enemy = big;
    removed = big->gameObject();
  }
  enemy->isActive = true;
  // Runs for all hits but the last: not at all for health 25, once for health 50, where 25 of 50
  // leaves the bar at 0.5.
  for (int hit = 1; hit < c.hits; ++hit) {
    AxeHits(enemy);
    world->Advance(0.4f);
    ASSERT_TRUE(enemy->isActive);
    EXPECT_EQ(Bar(enemy->gameObject()), 0.5f) << "a survived hit halves the bar";
  }
  AxeHits(enemy);
  EXPECT_FALSE(enemy->isActive);
  // The checks at 1.3 s and 1.7 s bracket the 1.5 s delay, with 0.2 s to spare on either side.
  world->Advance(1.3f);
  EXPECT_TRUE(removed) << "still there 1.3 s after the killing hit";
  world->Advance(0.4f);
  EXPECT_FALSE(removed);
  EXPECT_EQ(group->transform()->childCount(), 0);
}

// Pairs each kind of enemy with each health an enemy can draw.
INSTANTIATE_TEST_SUITE_P(Health, EnemyDeathTest,
                         ::testing::Values(HitsToDie{true, 25, 1}, HitsToDie{true, 50, 2},
                                           HitsToDie{false, 25, 1}, HitsToDie{false, 50, 2}));

// Both take a killing hit at health 25. The big enemy's bar drops to 0, while the small enemy's
// still shows the full 1.0 from before the hit.
TEST_F(EnemyTest, BigEnemyEmptiesItsBarAtTheKillSmallEnemyKeepsIt) {
  auto* big = BigEnemy(25);
  auto* small = SmallEnemy(25, {3, 0, 5});
  big->isActive = small->isActive = true;
  AxeHits(big);
  AxeHits(small);
  EXPECT_EQ(Bar(big->gameObject()), 0.0f);
  EXPECT_EQ(Bar(small->gameObject()), 1.0f);
}

// Each hit on the small enemy pays at least 50 coins, and the first is also held to at most 99.
// The big enemy pays nothing for the hit it survives.
TEST_F(EnemyTest, SmallEnemyPaysOnEveryHitBigEnemyOnlyOnItsKillingHit) {
  auto* small = SmallEnemy(50);
  small->isActive = true;
  AxeHits(small);
  // Kept so that the second payment can be measured as a difference from the running total.
  const int afterFirst = manager->collectedItemAsCoin;
  EXPECT_GE(afterFirst, 50);
  EXPECT_LE(afterFirst, 99);
  world->Advance(0.4f);
  AxeHits(small);
  EXPECT_GE(manager->collectedItemAsCoin - afterFirst, 50);

  // Back to zero, so that whatever is counted from here on comes from the big enemy.
  manager->collectedItemAsCoin = 0;
  auto* big = BigEnemy(50, {3, 0, 5});
  big->isActive = true;
  AxeHits(big);
  EXPECT_EQ(manager->collectedItemAsCoin, 0);
  world->Advance(0.4f);
  AxeHits(big);
  EXPECT_GE(manager->collectedItemAsCoin, 50);
}

// The enemy is turned to face backwards, so a throw along its own forward would give a negative z.
// A positive z shows that the world's axis is used.
TEST_F(EnemyTest, SmallEnemyKillSwapsBodyForRagdollThrownUpAndForward) {
  auto* small = SmallEnemy(25);
  small->transform()->SetRotation(engine::Quaternion::Euler({0, 180, 0}));
  engine::Transform* root = small->transform()->parent();
  engine::GameObject* ragdoll = root->GetChild(1)->gameObject();
  small->isActive = true;
  AxeHits(small);
  EXPECT_FALSE(small->gameObject()->activeSelf());
  EXPECT_TRUE(ragdoll->activeSelf());
  EXPECT_EQ(ragdoll->transform()->position(), small->transform()->position());
  // A few steps let physics turn the throw into velocity, yet are too few for gravity to end the
  // rise.
  world->Step(3);
  const engine::Vector3 v = ragdoll->GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_GT(v.y, 0.0f);
  EXPECT_GT(v.z, 0.0f) << "always along the world's forward axis";
}

TEST_F(EnemyTest, DormantEnemyOnlyRecallsTheAxe) {
  for (game::MeleeEnemy* enemy :
       std::vector<game::MeleeEnemy*>{SmallEnemy(25), BigEnemy(25, {3, 0, 5})}) {
    // Cleared for each enemy, because the hit on the first leaves it true and would hide a missing
    // recall on the second.
    thrower->pulling = false;
    AxeHits(enemy);
    EXPECT_TRUE(thrower->pulling);
    // The wait gives any delayed damage, death or payment time to show.
    world->Advance(0.5f);
    EXPECT_EQ(Health(enemy->gameObject()), 25.0f);
    EXPECT_TRUE(enemy->gameObject()->activeSelf());
  }
  EXPECT_EQ(manager->collectedItemAsCoin, 0);
}

// Three spans of one second: dormant it stays at z 10, active it walks one unit to 9, and with
// manual control off it stays at 9.
TEST_F(EnemyTest, AlertEnemyWalksAtThePlayerOnlyWhilePlayIsLive) {
  auto* enemy = BigEnemy(50, {0, 0, 10});
  engine::GameObject* player = Object("Player");
  player->transform()->SetPosition({0, 0, 0});
  manager->vcam = player->AddComponent<engine::FreeLookCamera>();
  world->Advance(1.0f);
  EXPECT_NEAR(enemy->transform()->position().z, 10.0f, 1e-3f) << "dormant";
  enemy->isActive = true;
  world->Advance(1.0f);
  EXPECT_NEAR(enemy->transform()->position().z, 9.0f, 0.05f);
  StaticChecks::canManualControl = false;
  world->Advance(1.0f);
  EXPECT_NEAR(enemy->transform()->position().z, 9.0f, 0.05f);
}

// Adds a tagged player whose collider the tests hand to the trigger handlers themselves, so
// contact needs no real overlap.
class EnemyAttackTest : public EnemyTest {
 protected:
  void SetUp() override {
    // The base set-up runs first because Object needs what it prepares.
    EnemyTest::SetUp();
    player = Object("Player");
    player->SetTag("Player");
    playerCollider = player->AddComponent<engine::CapsuleCollider>();
  }
  engine::GameObject* player = nullptr;
  engine::CapsuleCollider* playerCollider = nullptr;
};

// The enemy is never made active, yet its attack still works. Control stops at the moment of
// contact; the game over comes between 0.65 s and 0.85 s later.
TEST_F(EnemyAttackTest, AttackStopsPlayAndEndsTheRunOnceEvenWhenDormant) {
  auto* enemy = SmallEnemy(50);
  enemy->OnTriggerEnter(*playerCollider);
  EXPECT_FALSE(StaticChecks::canManualControl);
  world->Advance(0.65f);
  EXPECT_TRUE(StaticChecks::canCheckForGameOver) << "the wind-up and the hit come first";
  world->Advance(0.2f);
  EXPECT_FALSE(StaticChecks::canCheckForGameOver) << "game over once the blow has landed";

  // Both flags are put back to their live values, so a second attack would show by clearing them
  // again.
  StaticChecks::canCheckForGameOver = true;
  StaticChecks::canManualControl = true;
  enemy->OnTriggerEnter(*playerCollider);
  EXPECT_TRUE(StaticChecks::canManualControl);
  world->Advance(1.0f);
  EXPECT_TRUE(StaticChecks::canCheckForGameOver) << "the attack fires once";
}

// The attack reads before the run ends: a wind-up with the enemy standing still, then the
// character flashes red and the camera shakes, then game over; the colour comes back after.
TEST_F(EnemyAttackTest, AttackWindsUpThenFlashesAndShakesBeforeGameOver) {
  auto* character = player->AddComponent<game::PlayerController>();
  engine::GameObject* body = Object("Body");
  body->transform()->SetParent(character->transform());
  auto* renderer = body->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh("cube");
  // Read before the attack, as the colour the flash must give way to.
  const glm::vec4 skin = renderer->material().Color();
  engine::GameObject* camera = Object("Main Camera");
  auto* shake = camera->AddComponent<game::CameraShake>();
  manager->mainCameraRef = engine::Ref<engine::GameObject>(camera);
  auto* enemy = SmallEnemy(50);
  enemy->isActive = true;
  const engine::Vector3 start = enemy->transform()->position();
  const glm::vec4 red = engine::ToGlm(engine::Color::red());

  enemy->OnTriggerEnter(*playerCollider);
  world->Advance(0.3f);
  EXPECT_EQ(renderer->material().Color(), skin) << "no flash during the wind-up";
  EXPECT_EQ(shake->shakeDuration, 0.0f);
  EXPECT_NEAR((enemy->transform()->position() - start).magnitude(), 0.0f, 1e-4f)
      << "the enemy stands still to swing";
  // Now 0.45 s after contact: the blow has landed, but the run is not over until some time before
  // the next check at 0.85 s.
  world->Advance(0.15f);
  EXPECT_EQ(renderer->material().Color(), red);
  EXPECT_GT(shake->shakeDuration, 0.0f);
  EXPECT_TRUE(StaticChecks::canCheckForGameOver);
  world->Advance(0.4f);
  EXPECT_FALSE(StaticChecks::canCheckForGameOver);
  EXPECT_EQ(renderer->material().Color(), skin);
}

// With no input at all, an alert enemy walks into the character and the run ends with the
// game-over panel: real trigger events, no calls by hand.
TEST_F(EnemyTest, AlertEnemyReachingTheCharacterShowsTheGameOverPanel) {
  engine::GameObject* panel = Object("Level Pass Fail Menu");
  panel->SetActive(false);
  manager->levelPassFailMenuParent = panel;
  engine::GameObject* player = Object("Player");
  player->SetTag("Player");
  auto* body = player->AddComponent<engine::Rigidbody>();
  // Both bodies are kinematic and without gravity, so neither falls and the enemy's own walk
  // closes the gap.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  player->AddComponent<engine::CapsuleCollider>();
  auto* enemy = BigEnemy(50, {0, 0, 3});
  enemy->gameObject()->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
  auto* enemyBody = enemy->gameObject()->AddComponent<engine::Rigidbody>();
  enemyBody->SetIsKinematic(true);
  enemyBody->SetUseGravity(false);
  enemy->isActive = true;
  manager->vcam = player->AddComponent<engine::FreeLookCamera>();
  // At about one unit per second the enemy has gone from z 3 to about 2, still short of the
  // player; the next three seconds are enough for it to arrive.
  world->Advance(1.0f);
  EXPECT_FALSE(panel->activeSelf());
  world->Advance(3.0f);
  EXPECT_FALSE(enemy->attackAvailable());
  EXPECT_FALSE(StaticChecks::canManualControl);
  EXPECT_TRUE(panel->activeSelf());
}

// The enemy that caught the character no longer fights (its attack is spent) and ignores the
// axe: when play resumes after a revive with the character still inside its volume, its one hit
// takes it out, whatever health it has left or whether the axe struck it before.
TEST_F(EnemyAttackTest, AfterAReviveTheEnemyThatAttackedIsTakenOutByItsOneHit) {
  auto* small = SmallEnemy(50);
  // With 75 health the axe leaves 50, so the later fall cannot be put down to a normal hit of 25.
  auto* big = BigEnemy(75);
  big->isActive = true;
  AxeHits(big);  // its one hit from the character inside is used up
  world->Advance(0.4f);
  // Refs are needed because the big enemy is destroyed during the test, and the loops below must
  // be able to notice that.
  const engine::Ref<game::MeleeEnemy> attackers[] = {engine::Ref<game::MeleeEnemy>(small),
                                                     engine::Ref<game::MeleeEnemy>(big)};
  for (const auto& enemy : attackers) enemy->OnTriggerEnter(*playerCollider);
  // Long enough for both attacks to play out and end the run before the character is treated as
  // staying inside.
  world->Advance(2.0f);
  for (const auto& enemy : attackers) enemy->OnTriggerStay(*playerCollider);  // play stopped
  EXPECT_EQ(Health(small->gameObject()), 50.0f);
  EXPECT_EQ(Health(big->gameObject()), 50.0f);

  StaticChecks::canManualControl = true;  // revived
  // Contact is repeated for ten frames, as it would be with the character still inside, and an
  // enemy that has gone is skipped.
  for (int frame = 0; frame < 10; ++frame) {
    for (const auto& enemy : attackers)
      if (enemy) enemy->OnTriggerStay(*playerCollider);
    world->Step();
  }
  EXPECT_FALSE(small->isActive);
  EXPECT_FALSE(small->gameObject()->activeSelf())
      << "the small enemy's body gave way to its ragdoll";
  world->Advance(2.0f);
  EXPECT_FALSE(attackers[1]) << "the big enemy fell and popped";
}

// This enemy has not attacked, so the rule for a spent attacker does not apply: the axe took 75 to
// 50, and contact with the player must not take it to 25.
TEST_F(EnemyAttackTest, BigEnemyAlreadyStruckTakesNoHitFromThePlayerInside) {
  auto* enemy = BigEnemy(75);
  enemy->isActive = true;
  AxeHits(enemy);
  world->Advance(0.4f);
  EXPECT_EQ(Health(enemy->gameObject()), 50.0f);
  enemy->OnTriggerStay(*playerCollider);
  world->Step();
  EXPECT_EQ(Health(enemy->gameObject()), 50.0f);
}

// With outfit 2 and the tie on, children 2 and 4 show and the other four hide, in each of three
// separate holders.
TEST_F(EnemyTest, EveryOutfitHolderOfALevelWearsTheSameOutfit) {
  // These are static, so they are shared by all holders and must be set before the step in which
  // the holders read them.
  game::SmallEnemyOutfitHandler::selectedOutfit = 2;
  game::SmallEnemyOutfitHandler::canshowTie = 1;
  std::vector<engine::GameObject*> holders;
  for (int h = 0; h < 3; ++h) {
    engine::GameObject* holder = Object("Outfits");
    for (int i = 0; i < 6; ++i) Object("Piece", holder->transform());
    holder->AddComponent<game::SmallEnemyOutfitHandler>();
    holders.push_back(holder);
  }
  world->Step();
  for (engine::GameObject* holder : holders) {
    std::vector<bool> shown;
    for (int i = 0; i < 6; ++i)
      shown.push_back(holder->transform()->GetChild(i)->gameObject()->activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, true, false}));
  }
  // A holder made after the change must leave its child 4, the tie, hidden.
  game::SmallEnemyOutfitHandler::canshowTie = 0;
  engine::GameObject* later = Object("Outfits");
  for (int i = 0; i < 5; ++i) Object("Piece", later->transform());
  later->AddComponent<game::SmallEnemyOutfitHandler>();
  world->Step();
  EXPECT_FALSE(later->transform()->GetChild(4)->gameObject()->activeSelf());
}

// A hit that leaves the enemy alive switches the picker on, and the picker then leaves exactly one
// of its four faces showing.
TEST_F(EnemyTest, SurvivedHitShowsOneNewFace) {
  auto* enemy = SmallEnemy(50);
  engine::GameObject* faces = Object("Faces", enemy->transform());
  auto* picker = faces->AddComponent<game::EnableOneRandomObject>();
  for (int i = 0; i < 4; ++i)
    picker->targetObjectsParent.push_back(Object("Face", faces->transform()));
  // Off beforehand, so that finding it on later proves the hit enabled it.
  picker->SetEnabled(false);
  enemy->changeFaceObj = picker;
  enemy->isActive = true;
  AxeHits(enemy);
  // The picker gets a frame to make its choice before the faces are counted.
  world->Step();
  EXPECT_TRUE(picker->enabled());
  int shown = 0;
  for (const auto& face : picker->targetObjectsParent) shown += face->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace enemies_test
