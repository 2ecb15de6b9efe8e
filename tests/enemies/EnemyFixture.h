/*
 * Supplies the shared fixture that builds a small playable scene in code, without loading prefabs.
 * SetUp creates the world, the manager and a thrower with its axe, then steps once so that they
 * start. Builders add enemies, step again and only then fix their health, because starting an
 * enemy draws a random value. Tests drive the result by calling collision handlers directly or by
 * advancing the world, and TearDown ends the world.
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "enemies/EnemyController.h"
#include "enemies/HealthHandler.h"
#include "enemies/SmallEnemyController.h"
#include "enemies/SmallEnemyParts.h"
#include "level/GameplayManager.h"
#include "level/LevelTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "player/ThrowController.h"
#include "state/StaticChecks.h"
#include "support/TestWorld.h"

namespace enemies_test {

// A fresh app with a level controller that can show fly texts, an axe the enemies can call
// back, and builders for the enemies the way the level templates author them.
class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Level types are registered before the world and its components are created.
    game::RegisterLevelTypes();
    world = std::make_unique<testing_support::TestWorld>();
    manager = Object("GameplayManager")->AddComponent<game::GameplayManager>();
    flyTextTemplate = Object("FlyText Template");
    // Both text slots share one template, so a test can tag that single object and find whatever
    // is made from it.
    manager->plus_1_FlyTxtPrefab2D = flyTextTemplate;
    manager->cheerupFlyTxtPrefab2D = flyTextTemplate;
    engine::GameObject* character = Object("Thrower");
    // The axe begins as a child of the thrower, which also serves as the hand. Both references are
    // set before the step below starts the components.
    engine::GameObject* axeObject = Object("Axe", character->transform());
    axeObject->SetTag("axe");
    axe = axeObject->AddComponent<engine::BoxCollider>();
    thrower = character->AddComponent<game::ThrowController>();
    thrower->weapon = axeObject->transform();
    thrower->hand = character->transform();
    world->Step();
    // This flag is static and outlives a world. Some tests leave it false, so it is raised again
    // for each one.
    game::StaticChecks::canManualControl = true;
  }
  void TearDown() override { world.reset(); }

  engine::GameObject* Object(const char* name, engine::Transform* parent = nullptr) {
    engine::GameObject* object = world->Create(name);
    if (parent) object->transform()->SetParent(parent, false);
    return object;
  }

  // Gives an enemy's health a fixed start value (it draws 25 or 50 when it starts).
  static void SetHealth(engine::GameObject* enemy, float health) {
    // Call this after the enemy has started, or the value drawn at the start replaces it. Total
    // and current are set together, so the enemy is at full health.
    auto* handler = enemy->GetComponent<game::HealthHandler>();
    handler->enemyTotalHealth = health;
    handler->enemyCurrentHealth = health;
  }
  static float Health(engine::GameObject* enemy) {
    return enemy->GetComponent<game::HealthHandler>()->enemyCurrentHealth;
  }
  static float Bar(engine::GameObject* enemy) {
    return enemy->GetComponent<game::HealthHandler>()->enemyHealthBarImage->fillAmount;
  }

  // Builds what both enemy kinds share. The bar image is wired before the first step, and the
  // caller still has to add the tag and the controller and then step.
  engine::GameObject* Fighter(const char* name, engine::Transform* parent) {
    engine::GameObject* body = Object(name, parent);
    body->AddComponent<engine::BoxCollider>();
    auto* health = body->AddComponent<game::HealthHandler>();
    health->enemyHealthBarImage = Object("Bar", body->transform())->AddComponent<engine::Image>();
    return body;
  }

  // A big enemy, started, with `health`.
  game::EnemyController* BigEnemy(float health, engine::Vector3 at = {0, 0, 5}) {
    engine::GameObject* body = Fighter("Big Enemy", nullptr);
    body->SetTag("bigenemy");
    body->transform()->SetPosition(at);
    auto* enemy = body->AddComponent<game::EnemyController>();
    // The order matters: with BigEnemy(50), starting may draw 25, and the next line then replaces
    // it with 50.
    world->Step();
    SetHealth(body, health);
    return enemy;
  }

  // A small enemy: a root with the live body (child 0) and the hidden ragdoll (child 1).
  game::SmallEnemyController* SmallEnemy(float health, engine::Vector3 at = {0, 0, 5}) {
    engine::GameObject* root = Object("Small Enemy");
    // The root carries the position, and the body and ragdoll added below it stand at the same
    // place.
    root->transform()->SetPosition(at);
    engine::GameObject* body = Fighter("Body", root->transform());
    body->SetTag("enemy");
    auto* enemy = body->AddComponent<game::SmallEnemyController>();
    // Created after the body so that it becomes child 1, which the blast test uses to find it.
    engine::GameObject* ragdoll = Object("Ragdoll", root->transform());
    ragdoll->SetActive(false);
    ragdoll->AddComponent<engine::BoxCollider>();
    auto* rb = ragdoll->AddComponent<engine::Rigidbody>();
    // Without gravity, the ragdoll moves only when something pushes it.
    rb->SetUseGravity(false);
    ragdoll->AddComponent<game::SmallEnemyRegdoll>()->mainParentObj = root;
    world->Step();
    SetHealth(body, health);
    return enemy;
  }

  // Calls the handler directly, so its immediate effects can be checked without a physics step.
  // Only the collider is filled in, so this suits handlers that need nothing else from the
  // contact.
  void AxeHits(engine::Component* target) {
    engine::Collision contact;
    contact.collider = axe.get();
    target->OnCollisionEnter(contact);
  }

  // The raw pointers below are usable only while this world exists. The Ref members can instead be
  // tested to see whether their object is still there.
  std::unique_ptr<testing_support::TestWorld> world;
  game::GameplayManager* manager = nullptr;
  game::ThrowController* thrower = nullptr;
  engine::Ref<engine::GameObject> flyTextTemplate;
  engine::Ref<engine::BoxCollider> axe;
};

}  // namespace enemies_test
