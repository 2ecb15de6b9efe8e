/*
 * Drives the axe through whole frames of a small world: a touch is scripted, the world is stepped,
 * then the thrower's fields and the axe's transform and body are read back. A tap with the axe in
 * hand starts the throw clip, which releases it some frames later, and a tap while it is out calls
 * it back along a curve. Spawn has to come first, since it fills the thrower pointer and switches
 * manual control on. Flight and recall times count from the frame of release, so the tests step to
 * that frame before measuring.
 */
#include <string>

#include "PlayerFixture.h"
#include "platform/core/Log.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/ThrowAim.h"
#include "player/WeaponScript.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::PlayerController;
using game::StaticChecks;

class AxeTest : public player_test::PlayerTest {
 protected:
  // Puts a slab across the line of flight. It is 1 deep and centred on z, so its near face lies at
  // z - 0.5: a wall at 8 is met at 7.5.
  GameObject* Wall(float z, int layer) {
    GameObject* wall = world->Create("Wall");
    wall->SetLayer(layer);
    wall->transform()->SetPosition({0, 1, z});
    wall->transform()->SetLocalScale({30, 10, 1});
    wall->AddComponent<engine::BoxCollider>();
    return wall;
  }
  game::WeaponScript& script() { return *thrower->weaponScript; }
  // True while the axe is being recalled or is stuck, false while physics moves it in free flight.
  bool Kinematic() { return thrower->weaponRb->isKinematic(); }
};

TEST_F(AxeTest, APressAndReleaseInOneFrameAimsAndThrowsWithTheClip) {
  Spawn();
  const Vector3 start = axe().position();
  input().Tap({270, 480});
  world->Step();
  EXPECT_TRUE(thrower->aiming);
  EXPECT_TRUE(thrower->hasWeapon) << "the clip lets go a moment later";
  // The release belongs to the clip and not to the touch, so the frame of the tap still shows the
  // axe in hand. Half a second is enough for the clip to let go and for the axe to cover more than
  // 3 units.
  world->Advance(0.5f);
  EXPECT_FALSE(thrower->hasWeapon);
  EXPECT_FALSE(thrower->aiming);
  EXPECT_TRUE(script().activated);
  EXPECT_FALSE(Kinematic());
  EXPECT_EQ(axe().parent(), nullptr);
  EXPECT_GT(axe().position().z, start.z + 3.0f) << "flies along the camera's view";
  EXPECT_TRUE(thrower->trailRenderer->emitting);
  EXPECT_TRUE(thrower->trailParticle->isEmitting());
}

TEST_F(AxeTest, TheAxeSpinsAboutItsOwnForwardWhileFlying) {
  Spawn();
  ThrowNow();
  // ThrowNow returns in the frame of release, so both axes are taken at the start of the flight.
  // Three frames later forward must be unchanged, while up must have turned by more than about 26
  // degrees (a dot product below 0.9).
  const Vector3 axis = axe().forward();
  const Vector3 up = axe().up();
  world->Step(3);
  EXPECT_NEAR(Vector3::Dot(axe().forward(), axis), 1.0f, 1e-3f);
  EXPECT_LT(Vector3::Dot(axe().up(), up), 0.9f);
}

TEST_F(AxeTest, ARecallFliesBackAlongTheCurveInFourTenthsOfASecond) {
  Spawn();
  ThrowNow();
  world->Step(5);
  input().Tap({270, 480});  // a touch while the axe is out calls it back
  world->Step();
  ASSERT_TRUE(thrower->pulling);
  EXPECT_TRUE(Kinematic());
  const Vector3 from = thrower->pullPosition;
  // The return time grows by 2.5 per second, or 2.5/60 a frame, and the frame that sees the touch
  // already counts as the first.
  EXPECT_NEAR(thrower->returnTime, 2.5f / 60.0f, 1e-5f);

  world->Step(4);
  const float midway = thrower->returnTime;
  // Five frames are done here, so the time stands near 0.208. A second pull start must move the
  // start of the curve to the axe's present place but leave the time alone, or every further hit
  // would delay the catch.
  const Vector3 here = axe().position();
  thrower->WeaponStartPull();  // another hit on the way back
  EXPECT_FLOAT_EQ(thrower->returnTime, midway) << "the arrival time is kept";
  EXPECT_LT(Vector3::Distance(thrower->pullPosition, here), 1e-4f);
  EXPECT_GT(Vector3::Distance(thrower->pullPosition, from), 0.1f);

  // 24 frames of 2.5/60 reach 1; the catch comes in the frame after.
  world->Step(24 - 5 - 1);
  // This is frame 23, with the time near 0.958. The two frames that follow reach 1 and then make
  // the catch.
  EXPECT_TRUE(thrower->pulling);
  world->Step(2);
  EXPECT_FALSE(thrower->pulling);
  EXPECT_TRUE(thrower->hasWeapon);
  EXPECT_FLOAT_EQ(thrower->returnTime, 0.0f);
  EXPECT_FALSE(script().activated);
  EXPECT_EQ(axe().parent(), thrower->hand.get());
  // The catch hangs the axe under the hand again and restores its original local position, so the
  // next throw starts from the same grip.
  EXPECT_LT(Vector3::Distance(axe().localPosition(), thrower->origLocPos), 1e-5f);
  EXPECT_TRUE(thrower->catchParticle->isPlaying());
  EXPECT_FALSE(thrower->trailRenderer->emitting);
}

TEST_F(AxeTest, TheCurvePassesThroughItsEnds) {
  const Vector3 a{0, 0, 0}, b{2, 4, 0}, c{4, 0, 0};
  EXPECT_EQ(game::ThrowController::GetQuadraticCurvePoint(0, a, b, c), a);
  EXPECT_EQ(game::ThrowController::GetQuadraticCurvePoint(1, a, b, c), c);
  // Halfway, the weights are 1/4, 1/2 and 1/4: x is 2/2 + 4/4 = 2 and y is 4/2 = 2. The curve is
  // pulled toward b without touching it. The extra parentheses keep the macro from splitting the
  // braces at their commas.
  EXPECT_EQ(game::ThrowController::GetQuadraticCurvePoint(0.5f, a, b, c), (Vector3{2, 2, 0}));
}

// The parameter is true for a walk under way and false for manual control switched off.
class AxeRestTest : public AxeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AxeRestTest, WithoutControlOrDuringAWalkNoTouchCountsAndTheRestStateIsKept) {
  const bool walking = GetParam();
  Spawn();
  world->Advance(0.6f);  // aiming by itself, the camera offset out
  ASSERT_TRUE(thrower->aiming);
  ASSERT_NEAR(thrower->cameraOffsetValue(), 0.3f, 1e-4f);
  // The flag must change after Spawn, which sets canManualControl to true as its last act.
  if (walking)
    PlayerController::isMovingToNextPoint = true;
  else
    StaticChecks::canManualControl = false;
  // Tapping in each of 40 frames, about 0.67 s, shows that no touch slips through and leaves time
  // for the camera offset to ease from 0.3 back to 0.
  for (int i = 0; i < 40; ++i) {
    input().Tap({270, 480});
    world->Step();
    EXPECT_FALSE(thrower->aiming);
  }
  EXPECT_TRUE(thrower->hasWeapon) << "nothing thrown";
  EXPECT_FALSE(thrower->glowParticle->isEmitting());
  EXPECT_NEAR(thrower->cameraOffsetValue(), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Axe, AxeRestTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Walking" : "NoControl";
                         });

TEST_F(AxeTest, NoRecallByTouchDuringAWalk) {
  Spawn();
  ThrowNow();
  PlayerController::isMovingToNextPoint = true;
  input().Tap({270, 480});
  world->Step();
  EXPECT_FALSE(thrower->pulling);
}

// One timeline for the recall that needs no touch. The test only asks whether recalledAfter is
// above zero; the times themselves are fixed by its steps.
struct SelfRecallCase {
  const char* name;
  bool walkAtRecall;    // a walk is under way 1.2 s after the axe left the hand
  bool walkEnds;        // and it has ended 2 s later
  float recalledAfter;  // seconds after the axe left the hand; 0: never
};

class AxeSelfRecallTest : public AxeTest, public ::testing::WithParamInterface<SelfRecallCase> {};

TEST_P(AxeSelfRecallTest, AnAxeThatHitsNothingComesBackByItself) {
  const SelfRecallCase& c = GetParam();
  // With nothing in the way, only the timer can bring the axe back.
  camera->transform()->SetEulerAngles({-30, 0, 0});  // up into the empty sky
  Spawn();
  input().Tap({270, 480});
  world->Step();                                                     // released
  // Stops in the very frame of release, which is time zero for the steps below.
  for (int i = 0; i < 60 && thrower->hasWeapon; ++i) world->Step();  // the clip lets it go
  world->Advance(1.1f);
  ASSERT_FALSE(thrower->hasWeapon);
  EXPECT_FALSE(thrower->pulling);
  // The walk begins at 1.1 s, just ahead of the recall due at 1.2 s, and the next check falls at
  // 1.25 s.
  if (c.walkAtRecall) PlayerController::isMovingToNextPoint = true;
  world->Advance(0.15f);
  EXPECT_EQ(thrower->pulling, !c.walkAtRecall);
  if (!c.walkAtRecall) return;
  world->Advance(1.5f);
  // The walk ends at 2.75 s, yet at 3.15 s the axe must still be out: the end of a walk does not
  // recall it by itself. The next try comes 2 s after the first, at 3.2 s, and the last check is
  // at 3.3 s.
  if (c.walkEnds) PlayerController::isMovingToNextPoint = false;
  world->Advance(0.4f);
  EXPECT_FALSE(thrower->pulling);
  world->Advance(0.15f);
  EXPECT_EQ(thrower->pulling, c.recalledAfter > 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Axe, AxeSelfRecallTest,
    ::testing::Values(SelfRecallCase{"Standing", false, false, 1.2f},
                      SelfRecallCase{"WalkingTheWalkEnds", true, true, 3.2f},
                      SelfRecallCase{"WalkingStillWalking", true, false, 0.0f}),
    [](const ::testing::TestParamInfo<SelfRecallCase>& info) { return info.param.name; });

class AxeLayerTest : public AxeTest, public ::testing::WithParamInterface<int> {};

TEST_P(AxeLayerTest, AHitOnLayerElevenSticksAndStaysOtherLayersDoNot) {
  const int layer = GetParam();
  GameObject* wall = Wall(8, layer);
  Spawn();
  ThrowNow();
  // Both waits together end 0.9 s after release, short of the 1.2 s at which an axe that hit
  // nothing is recalled, so that recall cannot disturb the result.
  world->Advance(0.5f);
  if (layer == 11) {
    EXPECT_TRUE(Kinematic());
    EXPECT_FALSE(script().activated);
    EXPECT_TRUE(engine::Log::Contains(wall->name()));
    const Vector3 stuck = axe().position();
    EXPECT_NEAR(stuck.z, 7.5f, 0.6f) << "stopped at the wall's face";
    world->Advance(0.4f);
    // Exact equality is meant: a stuck axe is kinematic and must not drift at all.
    EXPECT_EQ(axe().position(), stuck);
    EXPECT_FALSE(thrower->hasWeapon);
  } else {
    EXPECT_FALSE(Kinematic()) << "bounces off, still free";
    EXPECT_TRUE(script().activated);
  }
}

INSTANTIATE_TEST_SUITE_P(Axe, AxeLayerTest, ::testing::Values(11, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Layer" + std::to_string(info.param);
                         });

// In a shipped level template the axe sticks where the camera's centre ray meets the scenery,
// whatever the view: the throw is solved to pass the point under the aim marker.
TEST_F(AxeTest, AThrownAxeSticksWhereTheCameraLooksInALevelTemplate) {
  std::string error;
  GameObject* tmpl = library().LoadPrefab("prefabs/levels/Level01.json", error);
  ASSERT_NE(tmpl, nullptr) << error;
  GameObject* level = engine::Instantiate(*tmpl, Vector3{0, 0, 0}, engine::Quaternion::identity());
  // Only the scenery: no enemies to hit and no hazards to end the run mid-test.
  for (const char* part : {"Enemy Groups", "Hazards", "Coins"})
    if (engine::Transform* found = level->transform()->Find(part))
      engine::Destroy(found->gameObject());
  world->Step();
  const Vector3 views[] = {{0, -70, 0}, {0, 70, 0}, {10, 0, 0}, {4, -30, 0}};
  for (const Vector3& view : views) {
    SCOPED_TRACE("view " + std::to_string(view.x) + ", " + std::to_string(view.y));
    camera->transform()->SetEulerAngles(view);
    // The character is placed once, under the first view, and later views reuse it. Each pass must
    // therefore end with the axe back in hand.
    if (!player) Spawn();
    world->Advance(0.6f);  // the character turns to the camera while aiming
    // Brings the colliders up to date with the moved transforms, so the ray below meets them where
    // they now stand.
    engine::Physics::SyncTransforms();
    const Vector3 look = camera->transform()->forward();
    engine::RaycastHit seen;
    // The mask 1 << 11 lets the ray see only layer 11, the layer the axe sticks to.
    ASSERT_TRUE(
        engine::Physics::Raycast(camera->transform()->position(), look, seen, 200.0f, 1 << 11))
        << "the camera looks at scenery";
    const std::optional<game::ThrowAim> aim = game::ThrowAim::Compute(*thrower);
    ASSERT_TRUE(aim.has_value());
    EXPECT_LT(Vector3::Distance(aim->point, seen.point), 0.05f) << "the marker's point";

    ThrowNow();
    for (int i = 0; i < 90 && script().activated; ++i) world->Step();
    ASSERT_FALSE(script().activated) << "stuck in layer-11 scenery";
    // The blade bites a little before the axe's middle gets there, more so on a grazing line.
    EXPECT_LT(Vector3::Distance(axe().position(), aim->point), 1.0f);
    // Recalls directly instead of by touch. The 0.5 s covers the 0.4 s flight and the catch one
    // frame later.
    thrower->WeaponStartPull();
    world->Advance(0.5f);
    ASSERT_TRUE(thrower->hasWeapon);
  }
}

TEST_F(AxeTest, UnknownPurposeIsLogged) {
  Spawn();
  // A name that is not known is logged within the StartCoroutine call itself, as no frame is run
  // before the check.
  thrower->StartCoroutine(thrower->DelayFunc("axedrop", 0.0f));
  EXPECT_TRUE(engine::Log::Contains("ThrowController delayed action: no such name \"axedrop\""));
  thrower->pulling = true;
  thrower->StartCoroutine(thrower->DelayFunc("axecatch", 0.3f));
  // 0.35 s is 21 frames, fewer than the 24 a recall needs to arrive, so it is the delayed action
  // that clears the flag.
  world->Advance(0.35f);
  EXPECT_FALSE(thrower->pulling);
}

}  // namespace
