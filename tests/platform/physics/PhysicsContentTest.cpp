/*
 * Loads prefabs from JSON text and checks that the physics components come out with the values
 * written there, both through their getters and through raycasts against the resulting shapes.
 * Spawn writes the text to a temporary assets folder, loads it as a prefab and returns an instance
 * of it. The second test feeds in values that physics cannot use and expects replacements and log
 * messages rather than a failed load.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "PhysicsScene.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsRegistration.h"
#include "support/TempDir.h"

using namespace engine;
using physics_test::PhysicsScene;

namespace {

class PhysicsContentTest : public ::testing::Test {
 protected:
  // The component types are registered before any prefab is loaded, so that the type names in the
  // JSON can be resolved.
  PhysicsContentTest() {
    RegisterPhysicsComponents();
    library().SetAssetsDir(assets_.path());
  }
  // Dereferences Engine::Current(), so an engine has to be current by the time the constructor
  // body runs.
  ContentLibrary& library() { return ContentLibrary::Of(*Engine::Current()); }
  GameObject* Spawn(const std::string& file, const std::string& text) {
    const auto full = assets_.path() / file;
    std::filesystem::create_directories(full.parent_path());
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before LoadPrefab reads it.
    std::ofstream(full, std::ios::binary) << text;
    std::string error;
    GameObject* prefab = library().LoadPrefab(file, error);
    // A load error is recorded but does not stop the test, and the result may be null, so callers
    // assert on it before use.
    EXPECT_EQ(error, "");
    return prefab ? Instantiate(*prefab) : nullptr;
  }

  PhysicsScene scene_;
  testing_support::TempDir assets_;
};

TEST_F(PhysicsContentTest, FilesNameThePhysicsComponentsAndTheirFields) {
  GameObject* cart = Spawn("prefabs/Cart.json", R"({
    "name": "Cart", "position": [0, 0, 5],
    "components": [
      {"type": "Rigidbody", "mass": 2.5, "drag": 0.5, "angularDrag": 0.1, "useGravity": false,
       "isKinematic": true, "collisionDetectionMode": "ContinuousSpeculative",
       "constraints": "FreezeRotation"},
      {"type": "BoxCollider", "size": [2, 1, 1], "center": [0, 0, -0.5], "isTrigger": false}],
    "children": [
      {"name": "Pole", "position": [0, 2, 0],
       "components": [{"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 0}]},
      {"name": "Aura", "components": [{"type": "SphereCollider", "radius": 4, "isTrigger": true}]},
      {"name": "Rock", "position": [0, -3, 0],
       "components": [{"type": "MeshCollider", "points": [[-1, -1, -1], [1, -1, -1], [0, 1, -1],
                                                         [0, 0, 1]]}]}]
  })");
  ASSERT_NE(cart, nullptr);
  auto* body = cart->GetComponent<Rigidbody>();
  EXPECT_EQ(body->mass(), 2.5f);
  EXPECT_EQ(body->drag(), 0.5f);
  EXPECT_EQ(body->angularDrag(), 0.1f);
  EXPECT_FALSE(body->useGravity());
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(body->collisionDetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
  auto* capsule = cart->transform()->Find("Pole")->gameObject()->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->direction(), 0);
  // The pole has no body of its own; its collider belongs to the Rigidbody on the parent.
  EXPECT_EQ(capsule->attachedRigidbody(), body);
  EXPECT_TRUE(cart->transform()->Find("Aura")->gameObject()->GetComponent<Collider>()->isTrigger());

  RaycastHit hit;
  auto solidHit = [&hit](const Vector3& from) {
    // Triggers are ignored because the aura surrounds the solid shapes and would be hit before
    // them.
    return Physics::Raycast(from, {0, 0, 1}, hit, Physics::kInfinity, Physics::kAllLayers,
                            QueryTriggerInteraction::Ignore);
  };
  // The cart is at z = 5 and the box, 1 deep, is centred 0.5 nearer, so it spans z from 4 to 5.
  ASSERT_TRUE(solidHit({0, 0, 0}));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f) << "the box, shifted back by its centre";
  // Half the height of 3 less the radius puts the centre of the pole's round end at x = 1.25, so
  // this ray passes 0.15 beside it.
  ASSERT_TRUE(solidHit({1.4f, 2, 0}));
  // x = 1.4 meets the round end of a pole lying along X: 5 - sqrt(0.25² - 0.15²).
  EXPECT_NEAR(hit.distance, 4.8f, 0.01f);
  // The rock's base is the plane z = -1 in its own space, so it is met at 5 - 1 = 4.
  ASSERT_TRUE(solidHit({0, -3, 0}));
  EXPECT_NEAR(hit.distance, 4.0f, 0.02f) << "the rock's hull";
  // The first ray again, with default arguments: triggers now count, and the aura's surface is at
  // 5 - 4 = 1.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 1.0f, 1e-3f) << "the aura is a trigger of radius 4";
}

TEST_F(PhysicsContentTest, ImpossibleValuesFromAFileAreReplacedWithAReason) {
  GameObject* crate = Spawn("prefabs/Crate.json", R"({
    "name": "Crate",
    "components": [{"type": "Rigidbody", "mass": -3, "drag": -1},
                   {"type": "MeshCollider", "points": [[0, 0, 0]], "triangles": [0, 0]}]
  })");
  ASSERT_NE(crate, nullptr);
  // Spawn has already checked that the load gave no error, so a bad value costs only that field:
  // mass falls back to 1 and drag to 0.
  EXPECT_EQ(crate->GetComponent<Rigidbody>()->mass(), 1.0f);
  EXPECT_TRUE(Log::Contains("Rigidbody on 'Crate': mass -3.000000 is not allowed; using 1.000000"));
  EXPECT_TRUE(Log::Contains("Rigidbody on 'Crate': drag -1.000000 is not allowed; using 0.000000"));
  EXPECT_TRUE(Log::Contains("MeshCollider on 'Crate': the triangle list must hold three indices"));
}

}  // namespace
