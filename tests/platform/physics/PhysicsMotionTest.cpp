/*
 * Checks how bodies move: step count, drag, force modes, explosions, collision detection modes,
 * kinematic switches, sleeping, constraints, copies and scene loads. Each test sets up a
 * PhysicsScene, pushes or places a Rigidbody, advances time and compares position or velocity with
 * a value worked out by hand, mostly for steps of 0.02 s. Bodies made with PhysicsScene::Body stay
 * level, so their motion can be computed without gravity, while a plain Rigidbody falls. The
 * thrown axe test joins several of these parts into one sequence, where the order of the calls
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "platform/core/Time.h"

using namespace engine;
using physics_test::ContactRecorder;
using physics_test::PhysicsScene;

namespace {

// Compares axis by axis, so the tolerance bounds each component and not the distance, and a
// failure names the axis.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(PhysicsStepTest, FixedStepOfFourHundredthsGivesTwentyFiveStepsPerSecond) {
  PhysicsScene scene;
  Time::SetFixedDeltaTime(0.04f);
  Rigidbody* body = scene.Ball("ball", {0, 10, 0})->AddComponent<Rigidbody>();
  scene.Advance(1.0f);
  // The step count is the real check. The speed of 25 x 0.04 x 9.81 = 9.81 would come out the same
  // for any step length that divides the second evenly.
  EXPECT_EQ(scene.system().stepCount(), 25u);
  EXPECT_NEAR(body->velocity().y, -9.81f, 1e-3f) << "gravity acted over 25 steps of 0.04 s";
}

// The expected speed is 10 x 0.98^50, about 3.64. Smooth exponential decay would give about 3.68,
// which lies outside the tolerance, so the test pins the per-step formula.
TEST(PhysicsStepTest, DragTakesItsShareOfTheVelocityEachStep) {
  PhysicsScene scene;
  Rigidbody* body = PhysicsScene::Body(scene.Ball("ball", {0, 0, 0}));
  body->SetDrag(1.0f);
  body->SetVelocity({10, 0, 0});
  scene.Advance(1.0f);
  // 50 steps, each keeping 1 - 1 x 0.02 of the velocity.
  EXPECT_NEAR(body->velocity().x, 10.0f * std::pow(0.98f, 50.0f), 0.02f);
}

// ---------------------------------------------------------------------------------------------

struct ThrowCase {
  const char* label;
  CollisionDetectionMode mode;
  bool compound;
  // Whether the wall must hold the axe. The discrete case is false and proves that the wall is
  // thin enough to be jumped over.
  bool stopped;
};

class ThinWallTest : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(ThinWallTest, ImpulseOfThirtyAgainstAThinWall) {
  const ThrowCase& c = GetParam();
  PhysicsScene scene;
  // At 0.6 per step the ball's centre is at 3.0 and then 3.6: a discrete step never sees it
  // inside the wall.
  scene.Box("wall", {0, 0, 3.3f}, {4, 4, 0.2f});
  GameObject* axe = scene.Object("axe", {0, 0, 0});
  if (c.compound) {
    // The two parts lie side by side across the flight path with a gap of 0.1 between them, so
    // they reach the wall together and each makes its own contact.
    for (float x : {-0.15f, 0.15f}) {
      GameObject* part = scene.Ball("part", {x, 0, 0}, 0.1f);
      part->transform()->SetParent(axe->transform());
    }
  } else {
    axe->AddComponent<SphereCollider>()->SetRadius(0.1f);
  }
  Rigidbody* body = PhysicsScene::Body(axe);
  body->SetCollisionDetectionMode(c.mode);
  ContactRecorder* log = PhysicsScene::Record(axe);
  body->AddForce({0, 0, 30}, ForceMode::Impulse);
  // An impulse changes the velocity inside the call, before any step has run. With mass 1, 30
  // gives 30 units per second.
  EXPECT_NEAR(body->velocity().z, 30.0f, 1e-4f);
  scene.Advance(1.0f);
  if (c.stopped) {
    EXPECT_LT(axe->transform()->position().z, 3.3f);
    // Each part of the compound meets the wall.
    EXPECT_EQ(log->Count("CollisionEnter"), c.compound ? 2 : 1);
  } else {
    EXPECT_GT(axe->transform()->position().z, 3.3f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ThinWallTest,
    ::testing::Values(
        ThrowCase{"DiscretePassesThrough", CollisionDetectionMode::Discrete, false, false},
        ThrowCase{"Continuous", CollisionDetectionMode::Continuous, false, true},
        ThrowCase{"Speculative", CollisionDetectionMode::ContinuousSpeculative, false, true},
        ThrowCase{"ContinuousCompound", CollisionDetectionMode::Continuous, true, true}),
    physics_test::ByLabel());

// ---------------------------------------------------------------------------------------------

struct ExplosionCase {
  const char* label;
  Vector3 bodyAt;
  float upwards;
  Vector3 velocity;  // after an impulse of 10 within a radius of 4, mass 1
};

class ExplosionTest : public ::testing::TestWithParam<ExplosionCase> {};

// The push is 10 x (1 - distance / 4), so 5 at distance 2 and 0 at 4. Distance runs to the body's
// centre, not to its surface: a ball centred on the radius gets nothing although part of it
// reaches inside.
TEST_P(ExplosionTest, PushFallsLinearlyToZeroAtTheRadius) {
  const ExplosionCase& c = GetParam();
  PhysicsScene scene;
  Rigidbody* body = PhysicsScene::Body(scene.Ball("crate", c.bodyAt));
  // No time passes before the check, because the impulse shows in the velocity at once.
  body->AddExplosionForce(10.0f, {0, 0, 0}, 4.0f, c.upwards, ForceMode::Impulse);
  ExpectNear(body->velocity(), c.velocity, 1e-4f);
}

// The sine and cosine of 45 degrees. An upwards value of 2 lowers the origin by 2 for the
// direction only, so a body at x = 2 is pushed along (2, 2, 0). The strength still comes from the
// true distance of 2 and stays 5, giving about 3.54 on each axis.
constexpr float kHalfRoot2 = 0.70710678f;
INSTANTIATE_TEST_SUITE_P(
    Physics, ExplosionTest,
    ::testing::Values(
        ExplosionCase{"AtTheCentreGoesUp", {0, 0, 0}, 0, {0, 10, 0}},
        ExplosionCase{"MidRadiusHalf", {2, 0, 0}, 0, {5, 0, 0}},
        ExplosionCase{"UpwardsModifierLifts", {2, 0, 0}, 2, {5 * kHalfRoot2, 5 * kHalfRoot2, 0}},
        ExplosionCase{"AtTheRadiusNothing", {0, 0, -4}, 0, {0, 0, 0}},
        ExplosionCase{"OutsideNothing", {6, 0, 0}, 0, {0, 0, 0}}),
    physics_test::ByLabel());

struct ForceCase {
  const char* label;
  ForceMode mode;
  float velocityAfterOneStep;  // of a 2 kg body given 10 along X
};

class ForceModeTest : public ::testing::TestWithParam<ForceCase> {};

// For 10 on 2 kg, Force gives 10 / 2 x 0.02 = 0.1 and Acceleration 0.2, both built up over the
// step. Impulse gives 5 and VelocityChange 10, whatever the step length.
TEST_P(ForceModeTest, ModesScaleByMassAndStepAsNamed) {
  const ForceCase& c = GetParam();
  PhysicsScene scene;
  Rigidbody* body = PhysicsScene::Body(scene.Ball("ball", {0, 0, 0}));
  body->SetMass(2.0f);
  body->SetAngularDrag(0.0f);
  scene.Step(2);  // the first physics step
  body->AddForce({10, 0, 0}, c.mode);
  // Must cover exactly one fixed step, as the table holds the velocity after a single one.
  scene.Step(1);
  EXPECT_NEAR(body->velocity().x, c.velocityAfterOneStep, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2 * 0.02f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
                      ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 2},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
    physics_test::ByLabel());

// ---------------------------------------------------------------------------------------------

TEST(PhysicsMotionTest, SwitchingBetweenKinematicAndDynamicMidFlight) {
  PhysicsScene scene;
  GameObject* ball = scene.Ball("axe", {0, 10, 0}, 0.2f);
  Rigidbody* body = ball->AddComponent<Rigidbody>();
  body->SetVelocity({5, 0, 0});
  scene.Advance(0.2f);
  // At 5 units per second, 0.2 s gives 1.0 along x, and gravity lowers the ball by about 0.2. Both
  // motions must be under way before the switch can be seen to stop them.
  ASSERT_GT(ball->transform()->position().x, 0.9f);
  ASSERT_LT(ball->transform()->position().y, 9.9f);

  body->SetIsKinematic(true);
  const Vector3 held = ball->transform()->position();
  scene.Advance(0.3f);
  EXPECT_EQ(ball->transform()->position(), held) << "no gravity, no leftover motion";
  ball->transform()->SetPosition(held + Vector3{0, 0, 1});
  scene.Advance(0.1f);
  EXPECT_EQ(ball->transform()->position(), held + Vector3(0, 0, 1)) << "follows its transform";

  body->SetIsKinematic(false);
  // Neither the earlier 5 along x nor the fall comes back. A push therefore has to follow the
  // switch, as it does here.
  EXPECT_EQ(body->velocity(), Vector3::zero()) << "a body made dynamic starts at rest";
  body->AddForce({0, 0, 3}, ForceMode::Impulse);
  EXPECT_NEAR(body->velocity().z, 3.0f, 1e-4f);
  scene.Advance(0.2f);
  // The transform write moved the ball 1 along z, and 3 units per second for 0.2 s adds 0.6.
  EXPECT_NEAR(ball->transform()->position().z, held.z + 1 + 0.6f, 0.05f);
  EXPECT_LT(ball->transform()->position().y, held.y - 0.1f) << "falls again";
}

// A quadratic Bezier curve: t = 0 gives p0 and t = 1 gives p2, while p1 only bends the path. At t
// = 0.5 the weights are 0.25, 0.5 and 0.25.
Vector3 Curve(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2) {
  return p0 * ((1 - t) * (1 - t)) + p1 * (2 * (1 - t) * t) + p2 * (t * t);
}

// The axe is carried by its parent chain, thrown straight at a wall, frozen there by its own
// collision handler, and brought back along a curve by transform writes. The enemy stands beside
// the throw but on the curve, so only the return may hit it.
TEST(PhysicsMotionTest, ThrownAxeSticksAndItsCurvedReturnHitsWhatItPasses) {
  PhysicsScene scene;
  GameObject* player = scene.Object("player", {0, 0, 0});
  GameObject* hand = scene.Object("hand", {0.5f, 1.5f, 0});
  hand->transform()->SetParent(player->transform());
  GameObject* axe = scene.Box("axe", {0.5f, 1.5f, 0}, {0.1f, 0.4f, 0.3f});
  axe->transform()->SetParent(hand->transform());
  Rigidbody* body = axe->AddComponent<Rigidbody>();
  // While held the axe must be kinematic, or it would fall out of the hand instead of following
  // it.
  body->SetIsKinematic(true);
  GameObject* wall = scene.Box("wall", {0, 1.5f, 8}, {6, 6, 0.2f});
  // The layer is how the axe's handler tells the wall from anything else it hits.
  wall->SetLayer(11);
  // The throw stays near x = 0.5 and misses. Halfway back the curve is at 0.25 x 0.5 + 0.5 x 4 +
  // 0.25 x 0.5 = 2.25 on x and close to 4 on z, right at the enemy.
  GameObject* enemy = scene.Box("enemy", {2.25f, 1.5f, 4}, {0.3f, 2, 0.3f});
  ContactRecorder* axeLog = PhysicsScene::Record(axe);
  ContactRecorder* enemyLog = PhysicsScene::Record(enemy);
  axeLog->onCollisionEnter = [](ContactRecorder& self, const Collision& hit) {
    if (hit.gameObject()->layer() != 11) return;
    Rigidbody* axeBody = self.gameObject()->GetComponent<Rigidbody>();
    // Sleep clears the velocity left from the throw before the body turns kinematic.
    axeBody->Sleep();
    axeBody->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
    axeBody->SetIsKinematic(true);
  };
  player->transform()->Translate({0, 0, 0.1f});
  scene.Step(4);
  EXPECT_NEAR(axe->transform()->position().z, 0.1f, 1e-5f) << "carried in the hand";

  // Becoming dynamic resets the velocity, so this has to come before the impulse. The axe also
  // leaves its parent first and flies free of the hand.
  body->SetIsKinematic(false);
  body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
  axe->transform()->SetParent(nullptr);
  body->AddForce({0, 0, 30}, ForceMode::Impulse);
  scene.Advance(0.6f);
  ASSERT_TRUE(body->isKinematic()) << "stuck in the wall";
  const Vector3 stuck = axe->transform()->position();
  // The wall's near face is at 7.9 and the axe is 0.3 deep, so its centre stops about 0.15 in
  // front of the face.
  EXPECT_NEAR(stuck.z, 7.9f - 0.15f, 0.1f);
  EXPECT_EQ(enemyLog->Count("CollisionEnter"), 0);

  const Vector3 bend{4, 1.5f, 4};
  // Counting from 1 to 24 makes the last write t = 1, exactly at the hand. The hand's position is
  // read anew each frame, while stuck is a copy that keeps the start fixed as the axe moves.
  for (int frame = 1; frame <= 24; ++frame) {
    axe->transform()->SetPosition(
        Curve(static_cast<float>(frame) / 24.0f, stuck, bend, hand->transform()->position()));
    scene.Step();
  }
  // The axe is still kinematic here, so this hit comes from a body driven by transform writes
  // alone.
  EXPECT_EQ(enemyLog->Count("CollisionEnter"), 1) << "the way back passes through the enemy";
  EXPECT_EQ(enemyLog->events.front(), "CollisionEnter:axe");
  EXPECT_TRUE(enemyLog->WellFormed());
  EXPECT_TRUE(axeLog->WellFormed());
}

TEST(PhysicsMotionTest, WritingTheTransformTeleportsADynamicBody) {
  PhysicsScene scene;
  GameObject* ball = scene.Ball("ball", {0, 0, 0});
  Rigidbody* body = PhysicsScene::Body(ball);
  body->SetVelocity({1, 0, 0});
  scene.Advance(0.5f);
  ball->transform()->SetPosition({0, 5, 0});
  scene.Advance(0.5f);
  // The write put x back to 0, and 0.5 s at 1 unit per second brings it to 0.5. A result of 1.0
  // would mean the body had ignored the write.
  ExpectNear(ball->transform()->position(), {0.5f, 5, 0}, 0.02f);
  EXPECT_NEAR(body->velocity().x, 1.0f, 1e-3f) << "keeps its velocity";
}

// Neither child has a body of its own. Both are parented before the Rigidbody is added to the
// dumbbell, and both must then move as one rigid shape.
TEST(PhysicsMotionTest, CompoundBodyMovesItsChildColliders) {
  PhysicsScene scene;
  scene.Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* dumbbell = scene.Object("dumbbell", {0, 3, 0});
  GameObject* left = scene.Ball("left", {-1, 3, 0}, 0.25f);
  GameObject* right = scene.Box("right", {1, 3, 0}, {0.5f, 0.5f, 0.5f});
  left->transform()->SetParent(dumbbell->transform());
  right->transform()->SetParent(dumbbell->transform());
  Rigidbody* body = dumbbell->AddComponent<Rigidbody>();
  scene.Advance(2.0f);
  EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), body);
  ExpectNear(body->worldCenterOfMass(), dumbbell->transform()->position(), 0.5f);
  // The floor's top is at 0, and both the ball's radius and the box's half height are 0.25, so the
  // dumbbell lands level.
  EXPECT_NEAR(left->transform()->position().y, 0.25f, 0.05f) << "rests on the floor";
  EXPECT_NEAR(right->transform()->position().y, 0.25f, 0.05f);
  // The parts started 2 apart, and landing must not shift one against the other.
  EXPECT_NEAR(Vector3::Distance(left->transform()->position(), right->transform()->position()),
              2.0f, 1e-3f);
}

TEST(PhysicsMotionTest, SleepWakeAndRest) {
  PhysicsScene scene;
  scene.Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* body = scene.Ball("ball", {0, 0.5f, 0})->AddComponent<Rigidbody>();
  // The ball starts at its resting height, but 0.1 s without motion must not yet be enough for
  // sleep.
  scene.Advance(0.1f);
  EXPECT_FALSE(body->IsSleeping());
  scene.Advance(3.0f);
  EXPECT_TRUE(body->IsSleeping()) << "a body at rest falls asleep";
  body->WakeUp();
  EXPECT_FALSE(body->IsSleeping());

  // In mid-air and without gravity, so nothing but the Sleep call can stop it.
  Rigidbody* flying = PhysicsScene::Body(scene.Ball("flying", {5, 5, 0}));
  flying->SetVelocity({3, 0, 0});
  scene.Advance(0.1f);
  flying->Sleep();
  EXPECT_TRUE(flying->IsSleeping());
  EXPECT_EQ(flying->velocity(), Vector3::zero());
  const Vector3 where = flying->position();
  scene.Advance(0.2f);
  EXPECT_EQ(flying->position(), where);
  flying->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(flying->IsSleeping()) << "a push wakes it";
}

TEST(PhysicsMotionTest, ConstraintsFreezeAxes) {
  PhysicsScene scene;
  Rigidbody* rail = scene.Ball("rail", {0, 5, 0})->AddComponent<Rigidbody>();
  // The body has gravity, and the frozen y axis must cancel it. Frozen rotation must swallow the
  // torque, while x stays free: 2 units per second for 0.5 s gives 1.0.
  rail->SetConstraints(RigidbodyConstraints::FreezePositionY |
                       RigidbodyConstraints::FreezeRotation);
  rail->AddForce({2, 0, 0}, ForceMode::VelocityChange);
  rail->AddTorque({0, 90, 0}, ForceMode::VelocityChange);
  scene.Advance(0.5f);
  EXPECT_NEAR(rail->position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(rail->position().x, 1.0f, 0.02f);
  EXPECT_EQ(rail->angularVelocity(), Vector3::zero());

  Rigidbody* spinner = PhysicsScene::Body(scene.Ball("spinner", {5, 0, 0}));
  // Without this the spin would slow down, and one second at 90 degrees per second would end short
  // of 90 degrees.
  spinner->SetAngularDrag(0.0f);
  spinner->AddTorque({0, 90, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(spinner->angularVelocity().y, 90.0f, 1e-3f) << "degrees per second";
  scene.Advance(1.0f);
  EXPECT_NEAR(spinner->rotation().eulerAngles().y, 90.0f, 1.0f);
}

TEST(PhysicsMotionTest, CopiesGetTheirOwnBodyWithTheSettingsOnly) {
  PhysicsScene scene;
  GameObject* original = scene.Ball("crate", {0, 0, 0});
  Rigidbody* body = PhysicsScene::Body(original);
  body->SetMass(3.0f);
  body->SetVelocity({1, 0, 0});
  scene.Advance(0.2f);
  // Copied while the original is moving, to show that mass carries over and velocity does not.
  GameObject* copy = Instantiate(*original, {0, 5, 0}, Quaternion::identity());
  Rigidbody* copied = copy->GetComponent<Rigidbody>();
  EXPECT_EQ(copied->mass(), 3.0f);
  EXPECT_EQ(copied->velocity(), Vector3::zero());
  copied->SetVelocity({0, 0, 2});
  scene.Advance(0.5f);
  // The original goes on undisturbed: 0.2 s before the copy and 0.5 s after it at 1 unit per
  // second make 0.7. The z check below it shows that the copy's push did not reach it.
  EXPECT_NEAR(original->transform()->position().x, 0.7f, 0.02f);
  EXPECT_NEAR(original->transform()->position().z, 0.0f, 1e-5f);
  ExpectNear(copy->transform()->position(), {0, 5, 1}, 0.02f);
}

TEST(PhysicsMotionTest, SceneLoadDropsItsWorldAndKeepsWhatWasCarriedOver) {
  PhysicsScene scene;
  Engine& engine = *Engine::Current();
  // The loader reports success and adds nothing, so after the load only what was carried over
  // remains.
  engine.RegisterBuildScene(1, "next", [](Scene&, std::string&) { return true; });
  GameObject* left = scene.Ball("left", {0, 0, 0});
  left->AddComponent<Rigidbody>();
  GameObject* kept = scene.Ball("kept", {5, 0, 0});
  Rigidbody* keptBody = kept->AddComponent<Rigidbody>();
  // Only this ball is carried over. The other goes away with its scene, so its pointer must not be
  // used after the load.
  DontDestroyOnLoad(kept);
  scene.Advance(0.2f);
  engine.LoadSceneAsync(1);
  // The load is asynchronous, so time has to run for it to finish.
  scene.Advance(0.2f);
  // Falling for 0.4 s in all gives about -3.9. Had the load reset the velocity, the 0.2 s after it
  // would give only about -2.
  EXPECT_LT(keptBody->velocity().y, -3.0f) << "still falling in the kept scene";
  const std::vector<Collider*> found = Physics::OverlapSphere(kept->transform()->position(), 1.0f);
  // Exactly one hit shows that the kept collider is still found by queries and was not entered
  // twice.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject(), kept);
}

}  // namespace
