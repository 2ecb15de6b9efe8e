/*
 * Checks what happens when things in a level touch: a detector waking enemies and barrels, an axe
 * setting off a barrel, a kill zone and other handlers removing objects, and reward targets
 * handing over a multiplier. Contacts are mostly delivered by calling the handlers or AxeHits
 * directly, so no object has to travel to its target. World steps then let destruction and blast
 * effects take place before the results are read. StaticChecks carries the state of play between
 * the components, and the tests both set it and read it back.
 */
#include <set>

#include "enemies/EnemyFixture.h"
#include "enemies/Hazards.h"
#include "enemies/MoveTweenForFlowerGears.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text3D.h"
#include "player/PlayerController.h"

namespace enemies_test {
namespace {

using game::StaticChecks;

TEST_F(EnemyTest, DetectorWakesEnemiesAndBarrels) {
  auto* small = SmallEnemy(50);
  auto* big = BigEnemy(50, {3, 0, 5});
  engine::GameObject* barrelObject = Object("Barrel");
  barrelObject->SetTag("pushablecolorful");
  auto* barrelCollider = barrelObject->AddComponent<engine::BoxCollider>();
  auto* barrel = barrelObject->AddComponent<game::GranadeMeshTrigger>();
  auto* detector = Object("Detector")->AddComponent<game::ObjectDetector>();
  world->Step();
  // Cleared here so that the "barrel true" line can only come from the detector calls below.
  engine::Log::Clear();
  // Enemies are woken through the trigger handler and the barrel through the collision handler, so
  // both entry points are covered. The log stays without the barrel line until the second one
  // runs.
  detector->OnTriggerEnter(*small->gameObject()->GetComponent<engine::BoxCollider>());
  detector->OnTriggerEnter(*big->gameObject()->GetComponent<engine::BoxCollider>());
  EXPECT_TRUE(small->isActive);
  EXPECT_TRUE(big->isActive);
  EXPECT_FALSE(engine::Log::Contains("barrel true"));
  engine::Collision contact;
  contact.collider = barrelCollider;
  detector->OnCollisionEnter(contact);
  EXPECT_TRUE(barrel->isActive);
  EXPECT_TRUE(engine::Log::Contains("barrel true"));
}

// An explosive barrel with its grenade and its graphics, and things around it.
class BlastTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    barrelObject = Object("Barrel");
    barrelObject->SetTag("pushablecolorful");
    barrelObject->AddComponent<engine::MeshRenderer>()->SetMesh("cylinder");
    barrelObject->AddComponent<engine::BoxCollider>();
    Object("graphicsObjs", barrelObject->transform());
    engine::GameObject* grenadeObject = Object("Grenade", barrelObject->transform());
    grenadeObject->AddComponent<game::Grenade>();
    barrel = barrelObject->AddComponent<game::GranadeMeshTrigger>();
    // The grenade is linked before the first step, so the barrel has it from its first frame on.
    barrel->grenade = grenadeObject;
    world->Step();
  }
  engine::Rigidbody* Body(const char* name, const char* tag, engine::Vector3 at) {
    engine::GameObject* object = Object(name);
    object->SetTag(tag);
    object->transform()->SetPosition(at);
    object->AddComponent<engine::BoxCollider>();
    auto* body = object->AddComponent<engine::Rigidbody>();
    // Without gravity a body keeps zero velocity until something pushes it, so any speed seen
    // later comes from the blast.
    body->SetUseGravity(false);
    return body;
  }
  engine::GameObject* barrelObject = nullptr;
  game::GranadeMeshTrigger* barrel = nullptr;
};

TEST_F(BlastTest, InactiveBarrelOnlyRecallsTheAxe) {
  AxeHits(barrel);
  EXPECT_TRUE(thrower->pulling);
  world->Step(3);
  EXPECT_TRUE(barrelObject->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_NE(barrelObject->transform()->Find("graphicsObjs"), nullptr);
}

TEST_F(BlastTest, BlastPushesPropsAndRagdollsNotThePlayerAndHitsDormantSmallEnemies) {
  // The crate, the player, the near small enemy and the big enemy each stand 2 units from the
  // origin on their own side, so distance does not explain why the blast treats them differently.
  // Only the far enemy, at 20 units, is out of reach.
  engine::Rigidbody* prop = Body("Crate", "pushablewhite", {2, 0, 0});
  engine::Rigidbody* player = Body("Player", "Player", {-2, 0, 0});
  auto* enemy = SmallEnemy(50, {0, 0, 2});
  auto* far = SmallEnemy(50, {0, 0, 20});
  auto* big = BigEnemy(50, {0, 0, -2});
  world->Step();
  barrel->isActive = true;
  AxeHits(barrel);
  EXPECT_TRUE(thrower->pulling);
  // The barrel's mesh is hidden within the hit itself, before any frame runs; the graphics child
  // is checked only after the steps below.
  EXPECT_FALSE(barrelObject->GetComponent<engine::MeshRenderer>()->enabled());
  world->Step(4);
  EXPECT_EQ(barrelObject->transform()->Find("graphicsObjs"), nullptr);
  EXPECT_GT(prop->velocity().x, 0.0f);
  EXPECT_EQ(player->velocity(), engine::Vector3::zero());
  // One blast takes 25 points: 50 - 25 = 25. The next test starts an enemy at 25, so the same
  // blast is enough to kill it.
  EXPECT_EQ(Health(enemy->gameObject()), 25.0f) << "a dormant small enemy is hit";
  EXPECT_EQ(Health(far->gameObject()), 50.0f);
  EXPECT_EQ(Health(big->gameObject()), 50.0f) << "a big enemy takes no hit";
}

TEST_F(BlastTest, BlastKillsAWeakSmallEnemyAndItsRagdollFlies) {
  auto* enemy = SmallEnemy(25, {0, 0, 2});
  // The enemy sits under a root whose second child is its ragdoll. Both are fetched before the
  // hit, while the hierarchy is intact, and held as Refs because the root is later destroyed.
  engine::Ref<engine::GameObject> root = enemy->transform()->parent()->gameObject();
  engine::Ref<engine::GameObject> ragdoll = enemy->transform()->parent()->GetChild(1)->gameObject();
  barrel->isActive = true;
  AxeHits(barrel);
  world->Step(4);
  EXPECT_TRUE(ragdoll->activeSelf());
  world->Advance(2.0f);
  EXPECT_FALSE(root);
}

class KillZoneTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    zone = Object("Kill Zone")->AddComponent<game::DestroyDragable>();
  }
  // Adds a collider to the object on each call, so a test that needs the same contact twice builds
  // it once and reuses it.
  engine::Collision Contact(engine::GameObject* object) {
    engine::Collision c;
    c.collider = object->AddComponent<engine::BoxCollider>();
    return c;
  }
  game::DestroyDragable* zone = nullptr;
};

TEST_F(KillZoneTest, EndsTheRunOnlyWhilePlayIsLive) {
  engine::GameObject* player = Object("Player");
  player->SetTag("Player");
  const engine::Collision contact = Contact(player);
  // The same contact is delivered twice and only canManualControl differs. canCheckForGameOver
  // turning false is the sign that the run has ended.
  StaticChecks::canManualControl = false;
  zone->OnCollisionEnter(contact);
  world->Step();
  EXPECT_TRUE(StaticChecks::canCheckForGameOver);
  StaticChecks::canManualControl = true;
  zone->OnCollisionEnter(contact);
  world->Step();
  EXPECT_FALSE(StaticChecks::canCheckForGameOver);
}

TEST_F(KillZoneTest, RemovesStrayPropsByTag) {
  engine::Ref<engine::GameObject> bullet = Object("Bullet");
  bullet->SetTag("enemybullet");
  engine::Ref<engine::GameObject> ring = Object("Ring");
  ring->SetTag("ring");
  engine::Ref<engine::GameObject> keep = Object("Axe");
  keep->SetTag("axe");
  zone->OnCollisionEnter(Contact(bullet.get()));
  // The ring arrives as a trigger and the bullet as a collision, so both handlers must remove
  // props. The axe takes the bullet's route and stays, which leaves the tag to decide.
  zone->OnTriggerEnter(*ring->AddComponent<engine::BoxCollider>());
  zone->OnCollisionEnter(Contact(keep.get()));
  world->Step();
  EXPECT_FALSE(bullet);
  EXPECT_FALSE(ring);
  EXPECT_TRUE(keep);
}

TEST_F(EnemyTest, PlayerSideHandlerRetagsAndIgnoresWhatItRetagged) {
  auto* handler = Object("Character")->AddComponent<game::DetectPlayerTrigger>();
  engine::GameObject* parent = Object("Obstacles");
  engine::Ref<engine::GameObject> obstacle = Object("Bar", parent->transform());
  obstacle->SetTag("obstacle");
  // The twin has no tag, just the obstacle's name and parent, and is removed with it.
  // Point_Trigger goes too, while Post, a sibling with another name, stays.
  engine::Ref<engine::GameObject> twin = Object("Bar", parent->transform());
  engine::Ref<engine::GameObject> point = Object("Point_Trigger", parent->transform());
  engine::Ref<engine::GameObject> other = Object("Post", parent->transform());
  handler->Handle(obstacle.get());
  world->Step();
  EXPECT_FALSE(obstacle);
  EXPECT_FALSE(twin);
  EXPECT_FALSE(point);
  EXPECT_TRUE(other);

  engine::GameObject* prop = Object("Prop");
  prop->SetTag("Enemy");
  engine::Ref<engine::GameObject> linked = Object("Linked");
  // The linked object has no parent in common with the prop, so targetToDestroy is what ties their
  // removal together.
  prop->AddComponent<game::DestroyRefObj>()->targetToDestroy = linked;
  engine::Ref<engine::GameObject> propRef = prop;
  handler->Handle(prop);
  world->Step();
  EXPECT_FALSE(propRef);
  EXPECT_FALSE(linked);
}

TEST_F(EnemyTest, StopEnemyRemovesOnlyWalkingEnemies) {
  auto* stopper = Object("Stopper")->AddComponent<game::StopEnemy>();
  engine::Ref<engine::GameObject> walker = Object("Walker");
  walker->SetTag("enemyai");
  engine::Ref<engine::GameObject> other = Object("Other");
  // "enemy" is the beginning of "enemyai", so this object would be lost if the tag were matched by
  // prefix.
  other->SetTag("enemy");
  stopper->OnTriggerEnter(*walker->AddComponent<engine::BoxCollider>());
  stopper->OnTriggerEnter(*other->AddComponent<engine::BoxCollider>());
  world->Step();
  EXPECT_FALSE(walker);
  EXPECT_TRUE(other);
}

class RewardTargetTest : public EnemyTest {
 protected:
  // Builds a target that starts at x and swings to xPos, both world positions, at height 1. The
  // label and xPos are set before the caller's first step, so the component starts with them in
  // place.
  game::MoveTweenForFlowerGears* Target(float x, float xPos) {
    engine::GameObject* object = Object("Reward Target");
    object->SetTag("endreward");
    object->transform()->SetPosition({x, 1, 0});
    auto* target = object->AddComponent<game::MoveTweenForFlowerGears>();
    target->xNum = Object("Label", object->transform())->AddComponent<engine::Text3D>();
    target->xPos = xPos;
    return target;
  }
};

TEST_F(RewardTargetTest, MultipliersRunFromTwoToFourteenAndShowOnTheLabel) {
  std::vector<game::MoveTweenForFlowerGears*> targets;
  // With 13 possible values, 200 even draws miss at least one about once in 700,000 runs, 13 *
  // (12/13)^200, so all 13 can be demanded below.
  for (int i = 0; i < 200; ++i) targets.push_back(Target(0, 0));
  world->Step();
  std::set<int> seen;
  for (auto* target : targets) {
    EXPECT_GE(target->xNumberReward, 2);
    EXPECT_LE(target->xNumberReward, 14);
    EXPECT_EQ(target->xNum->text, std::to_string(target->xNumberReward) + "X");
    seen.insert(target->xNumberReward);
  }
  EXPECT_EQ(seen.size(), 13u);
}

TEST_F(RewardTargetTest, SwingsLinearlyToItsWorldXAndBack) {
  auto* target = Target(-2, 2);
  // A leg from -2 to 2 takes 2 s: x is near 0 after 1 s, 2 after 2 s and 0 again after 3 s. At 2
  // units per second the 0.1 tolerance allows 0.05 s of drift, which leaves room for this extra
  // step.
  world->Step();
  world->Advance(1.0f);
  EXPECT_NEAR(target->transform()->position().x, 0.0f, 0.1f);
  world->Advance(1.0f);
  EXPECT_NEAR(target->transform()->position().x, 2.0f, 0.1f);
  world->Advance(1.0f);
  EXPECT_NEAR(target->transform()->position().x, 0.0f, 0.1f);
  EXPECT_EQ(target->transform()->position().y, 1.0f);
}

TEST_F(RewardTargetTest, OnlyTheFirstContactHandsOverItsMultiplier) {
  engine::GameObject* character = Object("Character");
  character->AddComponent<game::PlayerController>();
  // Each target's xPos equals its starting x, so neither has any distance to swing.
  auto* first = Target(-2, -2);
  auto* second = Target(2, 2);
  world->Step();
  engine::Ref<engine::GameObject> firstObject = first->gameObject();
  engine::Ref<engine::GameObject> secondObject = second->gameObject();
  // Copied before the hit, because the first target is destroyed by it.
  const int n = first->xNumberReward;
  AxeHits(first);
  // Both contacts land before a frame runs, so the second comes while the first target is still
  // waiting to be removed. The two multipliers may happen to be equal; the second target's
  // survival shows that its contact was ignored either way.
  AxeHits(second);
  EXPECT_FALSE(StaticChecks::canManualControl);
  EXPECT_EQ(manager->rewardReachedByNumberX, n);
  world->Step();
  EXPECT_FALSE(firstObject);
  EXPECT_TRUE(secondObject);
  EXPECT_FALSE(thrower->pulling) << "the axe is not called back here";
}

}  // namespace
}  // namespace enemies_test
