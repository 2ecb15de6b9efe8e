/*
 * Loads prefabs and checks the structure that the enemy code relies on: child order, tags,
 * colliders and references between parts. One fixture reads the shipped assets, the other writes
 * small prefabs of its own to a temporary folder to test how effect names are read. Both register
 * the component types and choose the assets folder before anything is loaded, and both load
 * through the ContentLibrary that belongs to their world's engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Startup.h"
#include "enemies/EnemyController.h"
#include "enemies/Hazards.h"
#include "enemies/HealthHandler.h"
#include "enemies/MoveTweenForFlowerGears.h"
#include "enemies/SmallEnemyController.h"
#include "enemies/SmallEnemyParts.h"
#include "level/EnemyGroup.h"
#include "platform/anim/Animator.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Materials.h"
#include "platform/ui/Text3D.h"
#include "presentation/FloatingTexts.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace enemies_test {
namespace {

using engine::GameObject;

// Gives each test a fresh world that reads the shipped assets.
class EnemyContentTest : public ::testing::Test {
 protected:
  EnemyContentTest() {
    // Prefabs name their components by type, so the types have to be registered before the first
    // load.
    app::RegisterComponentTypes();
    EXPECT_EQ(testing_support::LoadShippedMaterials(), "");
    library().SetAssetsDir(engine::AssetPaths::Root());
  }
  engine::ContentLibrary& library() { return engine::ContentLibrary::Of(world.engine()); }
  // Returns null when the load fails, after recording the error, so callers assert on the result
  // before using it. EXPECT is used here because a fatal ASSERT cannot appear in a function that
  // returns a value.
  GameObject* Prefab(const std::string& file) {
    std::string error;
    GameObject* loaded = library().LoadPrefab(file, error);
    EXPECT_NE(loaded, nullptr) << error;
    return loaded;
  }
  // True if at least one collider on the object itself has the given trigger setting. An object
  // without colliders gives false for both settings, so asking for true and then false proves it
  // has a trigger and a solid collider.
  static bool HasTrigger(const GameObject& object, bool trigger) {
    for (engine::Collider* c : object.GetComponents<engine::Collider>())
      if (c->isTrigger() == trigger) return true;
    return false;
  }

  testing_support::TestWorld world;
};

// The order of the children matters: code that takes child 0 as the body and child 1 as the
// ragdoll would pick the wrong object if the prefab were rearranged.
TEST_F(EnemyContentTest, SmallEnemyHasItsBodyThenItsRagdoll) {
  GameObject* root = Prefab("prefabs/enemies/SmallEnemy.json");
  ASSERT_NE(root, nullptr);
  // Asserted first, because both children are fetched by index right after.
  ASSERT_GE(root->transform()->childCount(), 2);
  GameObject* body = root->transform()->GetChild(0)->gameObject();
  GameObject* ragdoll = root->transform()->GetChild(1)->gameObject();
  EXPECT_EQ(body->tag(), "enemy");
  EXPECT_EQ(body->layer(), 0) << "the aim ray sees layer 0 only";
  auto* enemy = body->GetComponent<game::SmallEnemyController>();
  ASSERT_NE(enemy, nullptr);
  EXPECT_NE(body->GetComponent<game::HealthHandler>(), nullptr);
  EXPECT_TRUE(body->GetComponent<game::HealthHandler>()->enemyHealthBarImage);
  EXPECT_NE(body->GetComponent<engine::Animator>(), nullptr);
  EXPECT_TRUE(HasTrigger(*body, true));
  EXPECT_TRUE(HasTrigger(*body, false));
  ASSERT_TRUE(enemy->changeFaceObj);
  EXPECT_FALSE(enemy->changeFaceObj->enabled()) << "the first face change waits for a hit";

  // The ragdoll starts hidden and shows only when the body is killed.
  EXPECT_FALSE(ragdoll->activeSelf());
  auto* regdoll = ragdoll->GetComponent<game::SmallEnemyRegdoll>();
  ASSERT_NE(regdoll, nullptr);
  // The ragdoll must point to the root, not to itself, since the whole enemy is removed after a
  // kill, body included.
  EXPECT_EQ(regdoll->mainParentObj.get(), root);
  EXPECT_TRUE(regdoll->playerSkinObj);
  ASSERT_NE(ragdoll->GetComponent<engine::Rigidbody>(), nullptr);
  // A kinematic body would ignore the throw, so the ragdoll's must be a dynamic one.
  EXPECT_FALSE(ragdoll->GetComponent<engine::Rigidbody>()->isKinematic());

  auto* outfits = body->GetComponentInChildren<game::SmallEnemyOutfitHandler>(true);
  ASSERT_NE(outfits, nullptr);
  // Outfits are shown by child index and the tie is child 4, so both the count and the last
  // position are fixed.
  EXPECT_EQ(outfits->transform()->childCount(), 5) << "three outfits, a spare and the tie";
  EXPECT_EQ(outfits->transform()->GetChild(4)->gameObject()->name(), "Tie");
}

// The big enemy has no separate body and ragdoll: controller, health and colliders are all looked
// up on the prefab's root, where the small enemy keeps them on its first child.
TEST_F(EnemyContentTest, BigEnemyCarriesItsPartsOnOneObject) {
  GameObject* big = Prefab("prefabs/enemies/BigEnemy.json");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->tag(), "bigenemy");
  auto* enemy = big->GetComponent<game::EnemyController>();
  ASSERT_NE(enemy, nullptr);
  EXPECT_TRUE(enemy->playerSkinObj);
  EXPECT_NE(big->GetComponent<game::HealthHandler>(), nullptr);
  EXPECT_TRUE(HasTrigger(*big, true));
  EXPECT_TRUE(HasTrigger(*big, false));
}

// Checks the links as well as the parts: the barrel's trigger must reach an object that carries a
// Grenade, and the box must know its broken version.
TEST_F(EnemyContentTest, PropsAndTargetsLoadWithTheirParts) {
  GameObject* barrel = Prefab("prefabs/enemies/Barrel.json");
  ASSERT_NE(barrel, nullptr);
  EXPECT_EQ(barrel->tag(), "pushablecolorful");
  auto* trigger = barrel->GetComponent<game::GranadeMeshTrigger>();
  ASSERT_NE(trigger, nullptr);
  ASSERT_TRUE(trigger->grenade);
  EXPECT_NE(trigger->grenade->GetComponent<game::Grenade>(), nullptr);
  EXPECT_NE(barrel->GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_NE(barrel->transform()->Find("graphicsObjs"), nullptr);

  GameObject* box = Prefab("prefabs/enemies/BreakableBox.json");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->GetComponent<game::BreakBoxScript>()->breakedBox);

  // For these four it is enough that they load.
  for (const char* file : {"prefabs/enemies/KillZone.json", "prefabs/enemies/Detector.json",
                           "prefabs/enemies/Obstacle.json", "prefabs/enemies/Crate.json"})
    EXPECT_NE(Prefab(file), nullptr) << file;

  GameObject* coins = Prefab("prefabs/enemies/CoinGroup.json");
  ASSERT_NE(coins, nullptr);
  EXPECT_NE(coins->GetComponent<game::Perfect>(), nullptr);
  EXPECT_NE(coins->transform()->Find("perfectcoin"), nullptr);

  // This one is kept with the levels, not with the enemies.
  GameObject* target = Prefab("prefabs/levels/RewardTarget.json");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->tag(), "endreward");
  auto* reward = target->GetComponent<game::MoveTweenForFlowerGears>();
  ASSERT_NE(reward, nullptr);
  EXPECT_TRUE(reward->xNum);
}

// The first templates fight real melee enemies: each group holds enemies only, and the reward
// zone has its targets; the second, which teaches the blast, has its barrels.
TEST_F(EnemyContentTest, LevelTemplatesHoldEnemiesAndRewardTargets) {
  for (const std::string file : {"prefabs/levels/Level01.json", "prefabs/levels/Level02.json",
                                 "prefabs/levels/Level03.json"}) {
    GameObject* level = Prefab(file);
    ASSERT_NE(level, nullptr) << file;
    engine::Transform* groups = level->transform()->Find("Enemy Groups");
    ASSERT_NE(groups, nullptr) << file;
    for (int g = 0; g < groups->childCount(); ++g) {
      engine::Transform* group = groups->GetChild(g);
      // An empty group fails here; without this check the loop over its members would pass without
      // testing anything.
      ASSERT_GT(group->childCount(), 0) << file << " group " << g;
      for (int e = 0; e < group->childCount(); ++e) {
        GameObject* member = group->GetChild(e)->gameObject();
        // The big controller is on the member itself, while the small one is on a body below it,
        // so that search has to include the children.
        const bool big = member->GetComponent<game::EnemyController>() != nullptr;
        const bool small = member->GetComponentInChildren<game::SmallEnemyController>(true);
        EXPECT_TRUE(big || small) << file << ": " << member->name() << " in group " << g;
      }
    }
    // The path goes through a parent object to reach the targets, whereas the groups are found
    // directly under the level.
    engine::Transform* targets =
        level->transform()->Find("Level_End_Mini_Game_Parent/Reward Targets");
    ASSERT_NE(targets, nullptr) << file;
    // Three boards fit across the view with room between their swings.
    EXPECT_GE(targets->childCount(), 3) << file;
    EXPECT_NE(level->GetComponentInChildren<game::ObjectDetector>(true), nullptr) << file;
    // Only the second template has to contain a barrel; the other parts are required in all three.
    if (file == "prefabs/levels/Level02.json") {
      EXPECT_NE(level->GetComponentInChildren<game::GranadeMeshTrigger>(true), nullptr) << file;
    }
    EXPECT_NE(level->GetComponentInChildren<game::DestroyDragable>(true), nullptr) << file;
    EXPECT_NE(level->GetComponentInChildren<game::Perfect>(true), nullptr) << file;
  }
}

}  // namespace
}  // namespace enemies_test

namespace enemies_test {
namespace {

using engine::GameObject;

// Effect names in content are read once, as the file loads: a known one becomes its effect, an
// unknown one fails the load with the file, the object and the field named.
class EffectNameTest : public ::testing::Test {
 protected:
  // The library is pointed at the temporary folder, so it finds just the prefabs that a test has
  // written there.
  EffectNameTest() {
    app::RegisterComponentTypes();
    library().SetAssetsDir(assets.path());
  }
  engine::ContentLibrary& library() { return engine::ContentLibrary::Of(world.engine()); }
  // Writes and loads prefabs/<file> with a barrel whose charge names `effect`.
  GameObject* Barrel(const std::string& file, const std::string& effect, std::string& error) {
    // Does nothing if the folder is already there, so a test can call this more than once.
    std::filesystem::create_directories(assets.path() / "prefabs");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the library opens it.
    std::ofstream(assets.path() / "prefabs" / file)
        << R"({"name": "Barrel", "children": [{"name": "Charge", "components": [)"
        << R"({"type": "Grenade", "blastEffect": ")" << effect << R"("}]}]})";
    return library().LoadPrefab("prefabs/" + file, error);
  }

  // Declared before the world and so destroyed after it: the folder outlives the engine that reads
  // from it.
  testing_support::TempDir assets;
  testing_support::TestWorld world;
};

// The same prefab is loaded twice with only the file name and the effect name changed, so the
// effect name is what decides between success and failure.
TEST_F(EffectNameTest, AKnownNameIsItsEffectAndAnUnknownOneFailsTheLoad) {
  std::string error;
  GameObject* barrel = Barrel("Barrel.json", "fireblastBig", error);
  ASSERT_NE(barrel, nullptr) << error;
  // The Grenade is on the child named Charge, which is the barrel's only child.
  auto* grenade = barrel->transform()->GetChild(0)->gameObject()->GetComponent<game::Grenade>();
  ASSERT_NE(grenade, nullptr);
  EXPECT_EQ(grenade->blastEffect, game::Effect::FireBlastBig);

  EXPECT_EQ(Barrel("Typo.json", "fireblastt", error), nullptr);
  // The message must hold all four: the file, the object, the field and the rejected value, so
  // that whoever edits the content can find the mistake from the error alone.
  for (const char* named : {"prefabs/Typo.json", "Charge", "blastEffect", "fireblastt"})
    EXPECT_NE(error.find(named), std::string::npos) << named << " in: " << error;
}

}  // namespace
}  // namespace enemies_test
