/*
 * Checks a camera rig that orbits a target: its place on three orbits, damping, axis speeds, look
 * point, noise, minimum distance, lens and missing targets. The fixture builds a player, a main
 * camera and the rig, and feeds pointer input through callbacks that read its own fields. A test
 * sets rig or input fields, steps the world, then compares the rig's pose or the driven camera's
 * transform with worked values. Two parameterized suites repeat one check over a table of axis
 * speeds and one of composer offsets.
 */
#include "platform/camera/FreeLookCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/camera/FreeLookCollider.h"
#include "platform/camera/FreeLookInput.h"
#include "platform/core/Objects.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Game time of one step in seconds; it turns speeds per second into limits per frame.
constexpr float kDt = TestWorld::kFrameTime;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Moves its object in LateUpdate, as a walk that finishes its step late in the frame would.
class LateMover : public Behaviour {
  ENGINE_COMPONENT(LateMover)
  Vector3 to;
  void LateUpdate() override { transform()->SetPosition(to); }
};

// A player at the origin, a rig following and looking at it, and the main camera it drives;
// the pointer is scripted.
class FreeLookCameraTest : public ::testing::Test {
 protected:
  FreeLookCameraTest() {
    player = world.Create("Player")->transform();
    mainCamera = world.Create("Main Camera")->transform();
    rig = world.Create("vcam")->AddComponent<FreeLookCamera>();
    rig->follow = player;
    rig->lookAt = player;
    rig->output = mainCamera;
    // Without damping the camera reaches its place in a single step, so tests can compare
    // positions right after it.
    rig->followDamping = 0.0f;
    FreeLookInput::Set(
        [this](const char* axis) {
          // Compared as std::string, because == between two char pointers would compare addresses.
          // Other axis names read as 0.
          return std::string(axis) == "Mouse X" ? dragX
                                                : (std::string(axis) == "Mouse Y" ? dragY : 0.0f);
        },
        [this] { return held; });
  }
  // The input source is set through a static call and its callbacks capture this, so it must be
  // reset here; left in place, it would read a destroyed fixture.
  ~FreeLookCameraTest() override { FreeLookInput::Reset(); }

  // As the aim and the shake do it: rig by rig, top, middle, bottom.
  void SetOffsetOnAllRigs(const Vector3& offset) {
    for (int i = 0; i < 3; ++i) rig->GetRig(i).composer.trackedObjectOffset = offset;
  }
  void SetNoiseOnAllRigs(float amplitude, float frequency) {
    for (int i = 0; i < 3; ++i) rig->GetRig(i).noise = {amplitude, frequency};
  }

  // The raw pointers below refer to objects created in this world and are good only while those
  // objects live.
  TestWorld world;
  Transform* player = nullptr;
  Transform* mainCamera = nullptr;
  FreeLookCamera* rig = nullptr;
  bool held = false;
  float dragX = 0.0f;
  float dragY = 0.0f;
};

TEST_F(FreeLookCameraTest, PlacesTheCameraOnTheOrbitsAndLooksAtTheTarget) {
  struct Case {
    // Heading in degrees: 0 puts the camera on the target's -Z side, 90 on -X and 180 on +Z.
    float horizontal;
    // Runs from 0 at the bottom orbit through 0.5 at the middle one to 1 at the top.
    float vertical;
    Vector3 expected;
  };
  // The default orbits: bottom (0.4, 1.3), middle (2.5, 3), top (4.5, 1.75).
  const Case cases[] = {{0.0f, 0.0f, {0.0f, 0.4f, -1.3f}},
                        {0.0f, 0.5f, {0.0f, 2.5f, -3.0f}},
                        {0.0f, 1.0f, {0.0f, 4.5f, -1.75f}},
                        {90.0f, 0.5f, {-3.0f, 2.5f, 0.0f}},
                        {180.0f, 1.0f, {0.0f, 4.5f, 1.75f}}};
  // A player away from the origin shows that the orbit is added to the target's position: the
  // first case expects (2, 0.4, 3.7).
  player->SetPosition({2.0f, 0.0f, 5.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.horizontal) + " / " + std::to_string(c.vertical));
    rig->xAxis.value = c.horizontal;
    rig->yAxis.value = c.vertical;
    world.Step();
    const Vector3 expected = player->position() + c.expected;
    ExpectNear(rig->pose().position, expected);
    ExpectNear(mainCamera->position(), expected);
    ExpectNear(rig->transform()->position(), expected);
    ExpectNear(mainCamera->forward(), (player->position() - expected).normalized());
  }
  // Between the orbits the path is smooth and stays between their heights.
  const Vector3 between = rig->OrbitOffset(0.75f);
  EXPECT_GT(between.y, 2.5f);
  EXPECT_LT(between.y, 4.5f);
}

TEST_F(FreeLookCameraTest, PlacesTheCameraAfterEveryLateUpdate) {
  // The player moves during LateUpdate, and the camera must already use the new place in the same
  // frame: z = 20 - 3 = 17. A rig placed before that update would still stand at -3.
  player->gameObject()->AddComponent<LateMover>()->to = {0.0f, 0.0f, 20.0f};
  world.Step();
  ExpectNear(mainCamera->position(), Vector3{0.0f, 2.5f, 17.0f});
}

TEST_F(FreeLookCameraTest, FollowDampingEasesTowardAJumpOfTheTarget) {
  rig->followDamping = 0.5f;
  // Settles the rig on the player at the origin, so that the jump below starts from a known point.
  world.Step();
  player->SetPosition({0.0f, 0.0f, 10.0f});
  world.Step();
  // Adding the middle orbit's radius of 3 turns the camera's z into the z of the followed point,
  // which runs from 0 toward 10.
  const float firstFrame = rig->pose().position.z + 3.0f;
  EXPECT_GT(firstFrame, 0.0f);
  EXPECT_LT(firstFrame, 2.0f) << "a jump is not followed at once";
  world.Advance(0.5f);
  // With 1% of the 10 units left, the gap is 0.1, hence the tolerance of 0.11.
  EXPECT_NEAR(rig->pose().position.z + 3.0f, 10.0f, 0.11f) << "99% closed after the damping time";
}

struct AxisCase {
  const char* name;
  bool horizontal;
  // Degrees per second for the horizontal axis. The vertical axis runs from 0 to 1, so a speed of
  // 1 there crosses the whole range in a second.
  float maxSpeed;
  float drag;  // input while held; beyond 1 saturates
  float seconds;
  float expectedSpeed;  // units per second once accelerated
};

class FreeLookAxisSpeed : public FreeLookCameraTest,
                          public ::testing::WithParamInterface<AxisCase> {};

TEST_P(FreeLookAxisSpeed, ADragMovesTheAxisAtMostItsMaximumSpeed) {
  const AxisCase& c = GetParam();
  FreeLookAxis& axis = c.horizontal ? rig->xAxis : rig->yAxis;
  axis.maxSpeed = c.maxSpeed;
  // Starting at the lower end leaves room to rise: at speed 1 for 0.5 s the value gains at most
  // 0.5, so the stop at 1 does not cut the drag short. The horizontal cases turn at most 40
  // degrees while dragging, well clear of the wrap at 180, so plain differences measure the
  // motion.
  rig->yAxis.value = 0.0f;
  world.Step();
  held = true;
  (c.horizontal ? dragX : dragY) = c.drag;

  const float start = axis.value;
  float previous = start;
  const int frames = static_cast<int>(std::lround(c.seconds / kDt));
  for (int i = 0; i < frames; ++i) {
    world.Step();
    // Checked on each frame, since a total could hide a single frame that overshoots. An input of
    // 25 must saturate, not multiply the speed.
    EXPECT_LE(std::fabs(axis.value - previous), c.maxSpeed * kDt + 1e-5f) << "frame " << i;
    previous = axis.value;
  }
  const float moved = std::fabs(axis.value - start);
  EXPECT_LE(moved, c.maxSpeed * c.seconds + 1e-4f);
  // Up to speed within the acceleration time, so only its first part is slower.
  EXPECT_GE(moved, c.expectedSpeed * (c.seconds - axis.accelTime));
  // Input below 1 scales the speed: the half drag of 0.5 with a maximum of 40 settles at 20.
  EXPECT_NEAR(std::fabs(axis.speed()), c.expectedSpeed, 1e-4f);

  // Releasing the pointer glides to a stop within the deceleration time.
  held = false;
  const float released = axis.value;
  world.Advance(axis.decelTime + 2 * kDt);
  EXPECT_EQ(axis.speed(), 0.0f);
  // Slowing down from the settled speed covers no more than holding that speed for the whole
  // deceleration time would.
  EXPECT_LE(std::fabs(axis.value - released), c.expectedSpeed * axis.decelTime);
  const float rest = axis.value;
  world.Advance(0.5f);
  EXPECT_EQ(axis.value, rest) << "no drag without the pointer held";
}

// The aim speeds: 40 and 1 normally, 16 and 0.4 while aiming at a target.
INSTANTIATE_TEST_SUITE_P(
    Axes, FreeLookAxisSpeed,
    ::testing::Values(AxisCase{"HorizontalNormal", true, 40.0f, 25.0f, 1.0f, 40.0f},
                      AxisCase{"HorizontalSlow", true, 16.0f, 25.0f, 1.0f, 16.0f},
                      AxisCase{"HorizontalHalfDrag", true, 40.0f, 0.5f, 1.0f, 20.0f},
                      AxisCase{"VerticalNormal", false, 1.0f, -25.0f, 0.5f, 1.0f},
                      AxisCase{"VerticalSlow", false, 0.4f, -25.0f, 0.5f, 0.4f}),
    [](const ::testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

TEST_F(FreeLookCameraTest, ByDefaultAPointerDragThroughTheEngineInputTurnsTheRig) {
  // The fixture's constructor installed its own callbacks; they have to go before the rig can read
  // the engine's input.
  FreeLookInput::Reset();
  InputSystem* input = InputSystem::Current();
  // An input system that already exists is reused, and the assertion below stops the test if its
  // backend is not the scripted one.
  if (!input)
    input = world.engine().AddSystem(
        std::make_unique<InputSystem>(std::make_unique<ScriptedInputBackend>()));
  auto* script = input->backendAs<ScriptedInputBackend>();
  ASSERT_NE(script, nullptr);
  rig->xAxis.maxSpeed = 40.0f;
  // 20 px a frame to the right: twice what it takes for full speed.
  script->Press({100.0f, 100.0f}).Then().DragTo({700.0f, 100.0f}, 30);
  // One step for the press and 30 for the drag of 600 px.
  world.Step(31);
  // The drag lasts half a second, so the ceiling is 40 * 0.5 = 20 degrees; the floor leaves out
  // the whole acceleration time.
  EXPECT_GT(rig->xAxis.value, 40.0f * (0.5f - rig->xAxis.accelTime));
  EXPECT_LE(rig->xAxis.value, 40.0f * 0.5f);
  EXPECT_NEAR(rig->xAxis.speed(), 40.0f, 1e-4f);
  EXPECT_EQ(rig->yAxis.value, 0.5f) << "no vertical movement";
  script->Then().Release();
  world.Advance(0.5f);
  EXPECT_EQ(rig->xAxis.speed(), 0.0f);
}

TEST_F(FreeLookCameraTest, ALoweredMaximumSpeedAppliesAtOnceAndTheVerticalAxisStopsAtItsEnds) {
  held = true;
  dragX = 25.0f;
  dragY = -25.0f;  // dragging down raises the camera
  world.Advance(0.5f);
  // This test has not touched the horizontal maximum, so 300 is the default.
  EXPECT_NEAR(rig->xAxis.speed(), 300.0f, 1e-3f);
  // Lowered in the middle of a drag: the very next step must keep to 16, with no easing down from
  // 300.
  rig->xAxis.maxSpeed = 16.0f;
  const float before = rig->xAxis.value;
  world.Step();
  // DeltaAngle takes the short way round, so a step across the wrap does not read as almost 360
  // degrees.
  EXPECT_LE(std::fabs(Mathf::DeltaAngle(before, rig->xAxis.value)), 16.0f * kDt + 1e-4f);
  // The vertical value is held at exactly 1, while the heading wraps into the range from -180 up
  // to but not including 180.
  EXPECT_EQ(rig->yAxis.value, 1.0f);
  EXPECT_GE(rig->xAxis.value, -180.0f);
  EXPECT_LT(rig->xAxis.value, 180.0f) << "the heading wraps";
}

struct ComposerCase {
  float vertical;
  Vector3 top, middle, bottom;
  Vector3 expectedOffset;
};

class FreeLookComposerBlend : public FreeLookCameraTest,
                              public ::testing::WithParamInterface<ComposerCase> {};

// Only the rigs on either side of the vertical value count. At 0.25, halfway between bottom (0, 0,
// 4) and middle (0, 2, 0), the offset is (0, 1, 2); at 0.5 the middle rig alone decides. The
// player is not rotated here, so the offset is added as it stands.
TEST_P(FreeLookComposerBlend, TheLookPointUsesTheOffsetsOfTheRigsAroundTheVerticalValue) {
  const ComposerCase& c = GetParam();
  rig->GetRig(FreeLookCamera::kTopRig).composer.trackedObjectOffset = c.top;
  rig->GetRig(FreeLookCamera::kMiddleRig).composer.trackedObjectOffset = c.middle;
  rig->GetRig(FreeLookCamera::kBottomRig).composer.trackedObjectOffset = c.bottom;
  rig->yAxis.value = c.vertical;
  player->SetPosition({1.0f, 0.0f, 1.0f});
  world.Step();
  ExpectNear(rig->pose().lookPoint, player->position() + c.expectedOffset);
  ExpectNear(mainCamera->forward(), (rig->pose().lookPoint - mainCamera->position()).normalized());
}

// The same offset on all three rigs must come out unchanged at 0.1 and 0.9, which holds only if
// the blend weights add up to 1.
const Vector3 kAimOffset{0.3f, 1.5f, 0.0f};
INSTANTIATE_TEST_SUITE_P(
    Rigs, FreeLookComposerBlend,
    ::testing::Values(ComposerCase{1.0f, {1, 0, 0}, {}, {}, {1, 0, 0}},
                      ComposerCase{0.75f, {1, 0, 0}, {}, {}, {0.5f, 0, 0}},
                      ComposerCase{0.5f, {1, 0, 0}, {0, 2, 0}, {0, 0, 4}, {0, 2, 0}},
                      ComposerCase{0.25f, {}, {0, 2, 0}, {0, 0, 4}, {0, 1, 2}},
                      ComposerCase{0.0f, {1, 0, 0}, {0, 2, 0}, {0, 0, 4}, {0, 0, 4}},
                      ComposerCase{0.1f, kAimOffset, kAimOffset, kAimOffset, kAimOffset},
                      ComposerCase{0.9f, kAimOffset, kAimOffset, kAimOffset, kAimOffset}));

TEST_F(FreeLookCameraTest, TheComposerOffsetTurnsWithTheLookAtTarget) {
  SetOffsetOnAllRigs(kAimOffset);
  world.Step();
  ExpectNear(rig->pose().lookPoint, kAimOffset);
  // A target facing +X has its right along -Z.
  player->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  world.Step();
  // Only the sideways 0.3 turns with the target; the height of 1.5 lies along the axis of the turn
  // and stays.
  ExpectNear(rig->pose().lookPoint, {0.0f, 1.5f, -0.3f});
}

TEST_F(FreeLookCameraTest, NoiseJittersThePoseOnlyWithNonZeroGains) {
  world.Step();
  const Vector3 still = mainCamera->position();
  const Quaternion stillRotation = mainCamera->rotation();
  world.Advance(0.5f);
  // Compared exactly, not within a tolerance: with zero gains the noise must add nothing at all.
  EXPECT_EQ(mainCamera->position(), still) << "gains 0: no jitter";
  EXPECT_EQ(mainCamera->rotation(), stillRotation);

  SetNoiseOnAllRigs(2.0f, 2.0f);
  const FreeLookNoiseProfile& profile = rig->noiseProfile;
  int moves = 0;
  float widestTurn = 0.0f;
  Vector3 previous = still;
  for (int i = 0; i < 60; ++i) {
    world.Step();
    // Turns the shift back into the camera's own axes, where the profile's amplitudes apply. In
    // world axes the camera's tilt would mix y and z, and the bounds per axis would not fit.
    const Vector3 shift =
        Quaternion::Inverse(rig->pose().rawRotation) * (mainCamera->position() - still);
    EXPECT_LE(std::fabs(shift.x), profile.positionAmplitude.x * 2.0f + 1e-5f);
    EXPECT_LE(std::fabs(shift.y), profile.positionAmplitude.y * 2.0f + 1e-5f);
    EXPECT_LE(std::fabs(shift.z), profile.positionAmplitude.z * 2.0f + 1e-5f);
    // Keeps the widest turn of the run, since on a single frame the noise may be close to zero.
    widestTurn = std::max(widestTurn, Quaternion::Angle(mainCamera->rotation(), stillRotation));
    if (Vector3::Distance(mainCamera->position(), previous) > 1e-5f) ++moves;
    previous = mainCamera->position();
    // The raw position is the pose before noise, so the shake must not leak into it.
    ExpectNear(rig->pose().rawPosition, still);
  }
  EXPECT_GT(moves, 50) << "the camera jitters frame to frame";
  EXPECT_GT(widestTurn, 0.1f);

  SetNoiseOnAllRigs(0.0f, 0.0f);
  world.Step();
  EXPECT_EQ(mainCamera->position(), still) << "a shake that ends leaves the camera still";
  EXPECT_EQ(mainCamera->rotation(), stillRotation);
}

TEST_F(FreeLookCameraTest, NoiseFollowsTheRigsAroundTheVerticalValue) {
  rig->GetRig(FreeLookCamera::kTopRig).noise = {2.0f, 2.0f};
  rig->yAxis.value = 0.25f;  // between the bottom and middle rigs: no top noise
  world.Advance(0.5f);
  EXPECT_EQ(rig->pose().position, rig->pose().rawPosition);
  rig->yAxis.value = 0.75f;
  world.Step();
  // 0.75 is halfway between the middle rig's gain of 0 and the top rig's 2, which gives 1.
  EXPECT_EQ(rig->pose().noise.amplitudeGain, 1.0f);
  EXPECT_NE(rig->pose().position, rig->pose().rawPosition);
}

TEST_F(FreeLookCameraTest, TheColliderMinimumDistanceIsAFloorForTheCameraDistance) {
  auto* collider = rig->gameObject()->AddComponent<FreeLookCollider>();
  // sqrt(6.25 + 9) is about 3.905: a minimum of 2 changes nothing, while 4 and 7 push the camera
  // out to exactly those distances.
  const float orbitDistance = std::sqrt(2.5f * 2.5f + 3.0f * 3.0f);
  struct Case {
    float minimum;
    float expected;
  };
  for (const Case c : {Case{2.0f, orbitDistance}, Case{4.0f, 4.0f}, Case{7.0f, 7.0f}}) {
    SCOPED_TRACE(c.minimum);
    collider->minimumDistanceFromTarget = c.minimum;
    world.Step();
    EXPECT_NEAR(rig->pose().distance, c.expected, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(mainCamera->position(), player->position()), c.expected, 1e-4f);
    // Pushed straight out: same direction from the target as the orbit gives.
    ExpectNear(mainCamera->position().normalized(), Vector3{0.0f, 2.5f, -3.0f}.normalized());
    // With the player at the origin, the negated camera position is the direction to the player.
    ExpectNear(mainCamera->forward(), -mainCamera->position().normalized());
  }
  // The minimum is still 7, but a disabled collider no longer applies it.
  collider->SetEnabled(false);
  world.Step();
  EXPECT_NEAR(rig->pose().distance, orbitDistance, 1e-4f);
}

TEST_F(FreeLookCameraTest, TheLensGoesToTheDrivenCameraWhichIsTheMainCameraWhenUnset) {
  rig->lens = {40.0f, 0.5f, 75.0f};
  auto* outputCamera = mainCamera->gameObject()->AddComponent<Camera>();
  world.Step();
  EXPECT_EQ(outputCamera->fieldOfView, 40.0f);
  EXPECT_EQ(outputCamera->nearClipPlane, 0.5f);
  EXPECT_EQ(outputCamera->farClipPlane, 75.0f);

  GameObject* main = world.Create("Tagged Camera");
  main->SetTag("MainCamera");
  auto* mainLens = main->AddComponent<Camera>();
  // With no output set, the rig drives the object tagged MainCamera, and the former output keeps
  // the last lens it was given.
  rig->output.reset();
  rig->lens.farClipPlane = 90.0f;
  world.Step();
  EXPECT_EQ(main->transform()->position(), rig->pose().position);
  EXPECT_EQ(mainLens->farClipPlane, 90.0f);
  EXPECT_EQ(outputCamera->farClipPlane, 75.0f) << "no longer driven";
}

TEST_F(FreeLookCameraTest, ARigWithoutTargetsLeavesTheCameraAlone) {
  mainCamera->SetPosition({5.0f, 5.0f, 5.0f});
  rig->follow.reset();
  rig->lookAt.reset();
  world.Step();
  EXPECT_FALSE(rig->pose().valid);
  EXPECT_EQ(mainCamera->position(), (Vector3{5.0f, 5.0f, 5.0f}));
  // A destroyed target reads as none.
  rig->follow = player;
  world.Step();
  // follow alone makes the pose valid; lookAt is still unset.
  EXPECT_TRUE(rig->pose().valid);
  Destroy(player->gameObject());
  world.Step();
  // Taken after a step with the target already gone, so the check is that the camera then stays
  // where it was left.
  const Vector3 last = mainCamera->position();
  world.Step();
  EXPECT_EQ(mainCamera->position(), last);
}

}  // namespace
