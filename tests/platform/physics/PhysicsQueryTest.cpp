/*
 * Builds small groups of colliders with PhysicsScene and checks what Physics::Raycast, RaycastAll
 * and OverlapSphere report about them. The ray and overlap tables share one test body each, so a
 * new case is one more row, named by its label. Later tests move, scale and reshape colliders and
 * cast a ray at them again. Apart from the tests that move or scale something, the world is not
 * stepped: the queries run straight after the scene is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "platform/core/Log.h"

using namespace engine;
using physics_test::PhysicsScene;

namespace {

// Colliders lined up along +Z from the origin, and one beside the line.
class RayLine {
 public:
  // The boxes are 1 wide, so a ray from the origin meets near at 1.5, trigger at 3.5 and mid at
  // 5.5; the ball of radius 1 at z = 10 is met at 9. Objects given no layer here answer to the
  // mask of layer 0. The box beside the line starts at x = 2.5, out of the ray's way.
  explicit RayLine(PhysicsScene& scene) {
    scene.Box("near", {0, 0, 2})->SetLayer(3);
    GameObject* trigger = scene.Box("trigger", {0, 0, 4});
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    scene.Box("mid", {0, 0, 6});
    GameObject* far = scene.Ball("far", {0, 0, 10}, 1.0f);
    far->SetLayer(5);
    PhysicsScene::Body(far, true);
    scene.Box("beside", {3, 0, 4});
  }
};

struct RayCase {
  const char* label;
  int mask;
  QueryTriggerInteraction triggers;
  float maxDistance;
  const char* hit;  // empty: nothing
  float distance;
};

class RaycastTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastTest, HitsTheNearestColliderOfTheAllowedLayers) {
  const RayCase& c = GetParam();
  PhysicsScene scene;
  RayLine line(scene);
  RaycastHit hit;
  // The direction has length 2, yet the distances expected below are in world units, so the query
  // must normalise it.
  const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
  // A mismatch has to end the test here, because the lines below follow hit.collider.
  ASSERT_EQ(found, std::string(c.hit) != "");
  if (!found) return;
  EXPECT_EQ(hit.collider->name(), c.hit);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.gameObject(), hit.collider->gameObject());
}

constexpr int kLayer0 = 1 << 0;
constexpr auto kHitTriggers = QueryTriggerInteraction::Collide;
constexpr auto kSkipTriggers = QueryTriggerInteraction::Ignore;
// Limits of 1.4 and 1.6 lie on either side of the front face at 1.5. Masking out layer 3 removes
// near, so the trigger at 3.5 becomes the first hit; ignoring triggers as well leaves mid at 5.5.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastTest,
    ::testing::Values(
        RayCase{"AnyLayer", Physics::kAllLayers, kHitTriggers, Physics::kInfinity, "near", 1.5f},
        RayCase{"LayerZeroHitsTheTrigger", kLayer0, kHitTriggers, Physics::kInfinity, "trigger",
                3.5f},
        RayCase{"LayerZeroWithoutTriggers", kLayer0, kSkipTriggers, Physics::kInfinity, "mid",
                5.5f},
        RayCase{"AllButLayerThree", ~(1 << 3), kHitTriggers, Physics::kInfinity, "trigger", 3.5f},
        RayCase{"LayerFive", 1 << 5, kHitTriggers, Physics::kInfinity, "far", 9.0f},
        RayCase{"EmptyLayer", 1 << 7, kHitTriggers, Physics::kInfinity, "", 0},
        RayCase{"NoMask", 0, kHitTriggers, Physics::kInfinity, "", 0},
        RayCase{"TooShort", Physics::kAllLayers, kHitTriggers, 1.4f, "", 0},
        RayCase{"JustLongEnough", Physics::kAllLayers, kHitTriggers, 1.6f, "near", 1.5f},
        RayCase{"FiniteLongRay", 1 << 5, kHitTriggers, 5000.0f, "far", 9.0f}),
    physics_test::ByLabel());

TEST(PhysicsQueryTest, RaycastAllListsEveryHitNearestFirst) {
  PhysicsScene scene;
  RayLine line(scene);
  std::vector<std::string> names;
  // No mask or trigger argument is passed: the expected list relies on defaults that cover layers
  // 0, 3 and 5 and include triggers.
  for (const RaycastHit& hit : Physics::RaycastAll({0, 0, 0}, {0, 0, 1}))
    names.push_back(hit.collider->name());
  EXPECT_EQ(names, (std::vector<std::string>{"near", "trigger", "mid", "far"}));
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, -1}).empty());
  // The start is the centre of near. The check for an empty result comes first because the next
  // line reads element 0.
  ASSERT_FALSE(Physics::RaycastAll({0, 0, 2}, {0, 0, 1}).empty());
  EXPECT_EQ(Physics::RaycastAll({0, 0, 2}, {0, 0, 1})[0].collider->name(), "trigger")
      << "a ray misses the collider it starts in";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "a zero direction hits nothing";
}

TEST(PhysicsQueryTest, RayHitReportsTheBodyOfTheColliderItMet) {
  PhysicsScene scene;
  RayLine line(scene);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1 << 5));
  ASSERT_NE(hit.rigidbody(), nullptr);
  EXPECT_EQ(hit.transform(), hit.rigidbody()->transform());
}

// ---------------------------------------------------------------------------------------------

struct OverlapCase {
  const char* label;
  float radius;
  int mask;
  QueryTriggerInteraction triggers;
  std::vector<std::string> found;
};

class OverlapSphereTest : public ::testing::TestWithParam<OverlapCase> {};

// Distances run to the nearest surface, not the centre: the box at y = 3 is reached from radius
// 2.5. Radius 1.6 gives a, c although c is nearer, which tells creation order from distance order.
// The box at x = 10 is out of reach of the largest radius, 3.6.
TEST_P(OverlapSphereTest, ReturnsWhatLiesWithinTheRadiusInCreationOrder) {
  const OverlapCase& c = GetParam();
  PhysicsScene scene;
  scene.Ball("a", {2, 0, 0});                         // surface 1.5 from the centre
  scene.Box("b", {0, 3, 0});                          // 2.5
  GameObject* trigger = scene.Ball("c", {0, 0, -1});  // 0.5
  trigger->GetComponent<SphereCollider>()->SetIsTrigger(true);
  GameObject* body = scene.Ball("d", {0, 0, -4});  // 3.5
  body->SetLayer(4);
  PhysicsScene::Body(body);
  scene.Box("e", {10, 0, 0});
  std::vector<std::string> names;
  for (Collider* collider : Physics::OverlapSphere({0, 0, 0}, c.radius, c.mask, c.triggers))
    names.push_back(collider->name());
  EXPECT_EQ(names, c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, OverlapSphereTest,
    ::testing::Values(
        OverlapCase{"NothingClose", 0.4f, Physics::kAllLayers, kHitTriggers, {}},
        OverlapCase{"TheTrigger", 0.6f, Physics::kAllLayers, kHitTriggers, {"c"}},
        OverlapCase{"TwoBalls", 1.6f, Physics::kAllLayers, kHitTriggers, {"a", "c"}},
        OverlapCase{"AndTheBox", 2.6f, Physics::kAllLayers, kHitTriggers, {"a", "b", "c"}},
        OverlapCase{"AndTheBody", 3.6f, Physics::kAllLayers, kHitTriggers, {"a", "b", "c", "d"}},
        OverlapCase{"WithoutTriggers", 3.6f, Physics::kAllLayers, kSkipTriggers, {"a", "b", "d"}},
        OverlapCase{"WithoutLayerFour", 3.6f, ~(1 << 4), kHitTriggers, {"a", "b", "c"}}),
    physics_test::ByLabel());

// ---------------------------------------------------------------------------------------------

TEST(PhysicsQueryTest, QueriesSeeMovedStaticCollidersAfterTheStepOrASync) {
  PhysicsScene scene;
  GameObject* box = scene.Box("box", {0, 0, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f) << "a new collider is seen at once";

  // Moving the transform leaves the box at z = 2 for queries until a step or SyncTransforms
  // carries the change over, so the same ray still gives 2 - 0.5 = 1.5.
  box->transform()->SetPosition({0, 0, 5});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f) << "until the next step";
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

  box->transform()->SetPosition({0, 0, 8});
  scene.Step(2);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST(PhysicsQueryTest, CollidersFollowTheirWorldScale) {
  PhysicsScene scene;
  GameObject* parent = scene.Object("parent", {0, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* box = scene.Box("box", {0, 0, 2});
  // With false the local position and scale are kept and the parent's scale is applied on top,
  // instead of the box staying where it was.
  box->transform()->SetParent(parent->transform(), false);  // now at z = 4, twice the size
  box->GetComponent<BoxCollider>()->SetCenter({0, 0, -0.25f});
  scene.Step(2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // Twice the size (front face 1 before the centre), centre shifted 0.5 towards the origin.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

  // Nothing on the box itself changes here, so its collider has to pick up the new scale from the
  // parent.
  parent->transform()->SetLocalScale({1, 1, 1});
  scene.Step(2);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // Back at z = 2 with its own size.
  EXPECT_NEAR(hit.distance, 2.0f - 0.25f - 0.5f, 1e-3f);
}

TEST(PhysicsQueryTest, MeshColliderIsTheHullOfItsPoints) {
  PhysicsScene scene;
  GameObject* rock = scene.Object("rock", {0, 0, 5});
  auto* mesh = rock->AddComponent<MeshCollider>();
  // A pyramid: its square base faces the ray at world z = 4 and its tip points away at z = 6.
  mesh->SetPoints({{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {0, 0, 1}});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
  // Close to a corner of the base, which reaches 1 in x and y, so a shape rounded off there would
  // miss. The ray at x = 1.2 passes outside.
  ASSERT_TRUE(Physics::Raycast({0.9f, 0.9f, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 0.02f) << "the base square is solid";
  EXPECT_FALSE(Physics::Raycast({1.2f, 0, 0}, {0, 0, 1}));
}

TEST(PhysicsQueryTest, BadShapeSettingsAreRefusedWithAReason) {
  PhysicsScene scene;
  GameObject* rock = scene.Object("rock", {0, 0, 5});
  auto* mesh = rock->AddComponent<MeshCollider>();
  // Four vertices allow indices 0 to 3, so the final 7 is refused. The hull needs just the
  // vertices: their triangle at z = 5 still stops the ray.
  mesh->SetMesh({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}, {0, 0, 1}},
                {0, 1, 2, 0, 1, 3, 1, 2, 3, 0, 2, 7});
  EXPECT_TRUE(Log::Contains("MeshCollider on 'rock': the triangle list must hold three indices"));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "the good vertices still make a shape";
  mesh->SetPoints({});
  EXPECT_TRUE(Log::Contains("MeshCollider on 'rock' has no points; it collides with nothing"));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));

  // Made after the last ray, since it would stand in that ray's way at z = 2.
  auto* box = scene.Box("crate", {0, 0, 2})->GetComponent<BoxCollider>();
  // A refused value leaves the setting as it was: size stays one here, and mass stays 1 below.
  box->SetSize({1, -2, 1});
  EXPECT_TRUE(Log::Contains("BoxCollider on 'crate': size must be finite and not negative"));
  EXPECT_EQ(box->size(), Vector3::one());
  auto* body = box->gameObject()->AddComponent<Rigidbody>();
  body->SetMass(0.0f);
  EXPECT_TRUE(Log::Contains("Rigidbody on 'crate': mass 0.000000 is not allowed"));
  EXPECT_EQ(body->mass(), 1.0f);
}

}  // namespace
