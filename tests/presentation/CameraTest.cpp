/*
 * Each test builds a small scene in a fresh simulated world, adds one camera component, runs
 * frames with Step or Advance, and then compares transforms, gains or flags with values worked out
 * by hand. Scene objects and their fields are set before the first Step, because several
 * components take their rest position or start offset from that frame. Control also passes through
 * shared static state: the StaticChecks flags gate the level-end view and the path walk, and
 * PlayerController's direction flag turns the rider. Tests that depend on such a flag set it
 * themselves once the first frame has run.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "level/GameplayManager.h"
#include "level/LevelTypes.h"
#include "platform/camera/BezierPath.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/sdk/ScriptedVibration.h"
#include "platform/sdk/Sdk.h"
#include "player/PlayerController.h"
#include "presentation/CamHandler.h"
#include "presentation/CameraFollow.h"
#include "presentation/CameraMove.h"
#include "presentation/CameraShake.h"
#include "presentation/OrbitCameraShake.h"
#include "presentation/RotateAround.h"
#include "state/StaticChecks.h"
#include "support/TestWorld.h"

using namespace engine;
using game::StaticChecks;

namespace {

constexpr float kTol = 1e-3f;

class CameraTest : public ::testing::Test {
 protected:
  // The level types are registered before the world is built, so they are known by the time a test
  // creates objects. The world is a pointer for this reason: a plain member would be constructed
  // before SetUp ran.
  void SetUp() override {
    game::RegisterLevelTypes();
    world = std::make_unique<testing_support::TestWorld>();
  }
  void TearDown() override { world.reset(); }

  // The player is placed before the caller's next Step, so a component that measures an offset to
  // the player in its first frame sees this position and not the origin.
  game::PlayerController* Player(Vector3 at) {
    auto* player = world->Create("Player")->AddComponent<game::PlayerController>();
    player->transform()->SetPosition(at);
    return player;
  }
  // The tolerance applies to each axis separately, so the distance between two accepted points can
  // be up to about 1.7 times tol.
  static void ExpectNear(const Vector3& a, const Vector3& b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
  }

  std::unique_ptr<testing_support::TestWorld> world;
};

// The two checks bracket the one-second shake: 0.5 s falls inside it, and 0.5 + 0.55 = 1.05 s
// falls just after it.
TEST_F(CameraTest, OrbitShakeSetsAllSixGainsForOneSecondWithFivePulsesThenStill) {
  world->Create("GameplayManager")->AddComponent<game::GameplayManager>();
  auto* rig = world->Create("Rig")->AddComponent<FreeLookCamera>();
  // The starting gains differ from both the shaking value 2 and the resting value 0. The test can
  // thus tell that the shake writes both gains, and that it ends at zero instead of restoring 0.7
  // and 3.
  for (int i = 0; i < 3; ++i) rig->GetRig(i).noise = {0.7f, 3.0f};
  // On the rig's own object, as the game scene has it, with no rig named.
  rig->gameObject()->AddComponent<game::OrbitCameraShake>();
  // A cast to a reference throws if the current vibrator is not the scripted one, so the test
  // fails here and not on a wrong pulse list.
  auto& vibration = dynamic_cast<ScriptedVibration&>(Sdk::Current().Vibrator());

  // No frame has run since the component was added, so the instance has to be available as soon as
  // AddComponent returns.
  game::OrbitCameraShake::_instance()->DoShake();
  world->Advance(0.5f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(rig->GetRig(i).noise.amplitudeGain, 2.0f);
    EXPECT_FLOAT_EQ(rig->GetRig(i).noise.frequencyGain, 2.0f);
  }
  world->Advance(0.55f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rig->GetRig(i).noise.amplitudeGain, 0.0f);
    EXPECT_EQ(rig->GetRig(i).noise.frequencyGain, 0.0f);
  }
  // The parentheses matter: this is a list of five pulses of 25 each, while braces would make a
  // list of the two numbers 5 and 25.
  EXPECT_EQ(vibration.Pulses(), std::vector<int>(5, 25));
}

TEST_F(CameraTest, CameraShakeJittersWithinItsRadiusAndRestsExactlyAtTheOriginalPosition) {
  GameObject* cam = world->Create("MainCamera");
  cam->transform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
  auto* shake = cam->AddComponent<game::CameraShake>();
  // The first frame records the local position as the one to return to, so the position has to be
  // set before this Step.
  world->Step();
  const Vector3 rest{1.0f, 2.0f, 3.0f};
  ExpectNear(shake->originalPos, rest);

  shake->shakeDuration = 0.2f;
  bool moved = false;
  // Six frames of 1/60 s take 0.1 s, half of the 0.2 s shake, so every sample is taken while the
  // shake is still running.
  for (int frame = 0; frame < 6; ++frame) {
    world->Step();
    const float off = Vector3::Distance(cam->transform()->localPosition(), rest);
    EXPECT_LE(off, 0.7f + kTol);
    // A jitter may be tiny in one frame, so a single displaced frame out of the six is enough.
    moved |= off > 0.0f;
  }
  EXPECT_TRUE(moved);
  shake->shakeDuration = 0.2f;  // restarts the shake
  world->Advance(0.15f);
  EXPECT_GT(shake->shakeDuration, 0.0f);
  // The first check came at 0.15 s, before the 0.2 s ran out; this one comes at 0.25 s. Exact
  // equality then shows that the counter ends at zero and not slightly below, and that the
  // position is put back instead of being left at the last jitter.
  world->Advance(0.1f);
  EXPECT_EQ(shake->shakeDuration, 0.0f);
  EXPECT_EQ(cam->transform()->localPosition(), rest);
}

// The view takes over only when three conditions hold: the level is finished, manual control is
// off, and the player's mini game is finished. The test meets the first two, sees no change, and
// then adds the third.
TEST_F(CameraTest, LevelEndViewStaysOffDuringPlayThenTakesOverOnceAndCircles) {
  game::PlayerController* player = Player({0.0f, 0.0f, 0.0f});
  GameObject* dancer = world->Create("Character");
  GameObject* view = world->Create("LevelEndView");
  view->transform()->SetPosition({0.0f, 3.0f, -10.0f});
  auto* viewCam = view->AddComponent<Camera>();
  auto* around = view->AddComponent<game::RotateAround>();
  around->target = Ref<GameObject>(dancer);
  // The offset is the view's position minus the target's in this frame. The dancer stands at the
  // origin, so it equals the view's own position.
  world->Step();
  ExpectNear(around->offset, {0.0f, 3.0f, -10.0f});

  // The level controller starts later here only so that its own choice of target can be undone.
  auto* manager = world->Create("GameplayManager")->AddComponent<game::GameplayManager>();
  GameObject* mainCam = world->Create("MainCamera");
  mainCam->AddComponent<Camera>();
  manager->mainCameraRef = Ref<GameObject>(mainCam);
  world->Step();
  around->target = Ref<GameObject>(dancer);
  world->Step(2);
  EXPECT_FALSE(viewCam->enabled());

  // Moving the dancer after the offset was taken shows that the view is placed from the target's
  // current position: (5, 0, 5) + (0, 3, -10) = (5, 3, -5).
  dancer->transform()->SetPosition({5.0f, 0.0f, 5.0f});  // the walk moved on
  StaticChecks::isLevelFinish = true;
  StaticChecks::canManualControl = false;
  world->Step();
  EXPECT_FALSE(viewCam->enabled()) << "due only once the reward has been counted";

  player->isMiniGameFinished = true;
  world->Step();
  EXPECT_TRUE(viewCam->enabled());
  EXPECT_FALSE(mainCam->activeSelf());
  ExpectNear(view->transform()->position(), {5.0f, 3.0f, -5.0f});
  // Switching the main camera back on by hand reveals any repeat: if the takeover ran in every
  // frame, the camera would be off again after the 1.5 s.
  mainCam->SetActive(true);
  world->Advance(1.5f);
  EXPECT_TRUE(mainCam->activeSelf()) << "the main camera is switched off only once";

  const Vector3 fromTarget = view->transform()->position() - Vector3{5.0f, 0.0f, 5.0f};
  // Negating both components makes the starting offset (0, -10) an angle of 0, so the result is
  // the angle circled since the takeover. At 20 degrees a second, 1.5 s gives 30 degrees; the
  // absolute value below accepts either direction.
  const float degrees = std::atan2(-fromTarget.x, -fromTarget.z) * 180.0f / 3.14159265f;
  EXPECT_NEAR(std::fabs(degrees), 20.0f * 1.5f, 0.5f);
  // Height is left out, so this is the radius of the circle on the ground plane, which has to stay
  // at the original 10.
  EXPECT_NEAR(std::hypot(fromTarget.x, fromTarget.z), 10.0f, kTol);
}

// The first follower starts when no player exists and gives up for good: it stays put even after a
// player appears later in the test.
TEST_F(CameraTest, CameraFollowKeepsItsStartOffsetAndDoesNothingWithoutAPlayer) {
  GameObject* lonely = world->Create("Follower");
  lonely->transform()->SetPosition({1.0f, 1.0f, 1.0f});
  auto* idle = lonely->AddComponent<game::CameraFollow>();
  world->Step();
  EXPECT_FALSE(idle->canFollowPlayer);

  game::PlayerController* player = Player({0.0f, 0.0f, 2.0f});
  GameObject* follower = world->Create("Follower");
  follower->transform()->SetPosition({0.0f, 4.0f, -3.0f});
  follower->AddComponent<game::CameraFollow>();
  // This frame fixes the offset: (0, 4, -3) - (0, 0, 2) = (0, 4, -5). With the player later at (2,
  // 0, 12), the follower belongs at (2, 4, 7).
  world->Step();
  player->transform()->SetPosition({2.0f, 0.0f, 12.0f});
  world->Step();
  ExpectNear(follower->transform()->position(), {2.0f, 4.0f, 7.0f});
  ExpectNear(lonely->transform()->position(), {1.0f, 1.0f, 1.0f});
}

TEST_F(CameraTest, CamHandlerWalksTheLevelPathAtThePlayersSpeedAndStopsAtItsEnd) {
  auto* manager = world->Create("GameplayManager")->AddComponent<game::GameplayManager>();
  GameObject* level = world->Create("Level");
  // The level object starts without a path component, so the first half of the test covers a rider
  // that is allowed to move but has nothing to follow.
  manager->currentlevelGraphicsObj = Ref<GameObject>(level);
  game::PlayerController* player = Player({0.0f, 0.0f, 0.0f});
  GameObject* rider = world->Create("Rider");
  rider->transform()->SetPosition({9.0f, 9.0f, 9.0f});
  auto* handler = rider->AddComponent<game::CamHandler>();
  world->Step();
  StaticChecks::canManualControl = true;
  world->Step();
  ExpectNear(rider->transform()->position(), {9.0f, 9.0f, 9.0f});  // no path: stays put

  auto* path = level->AddComponent<BezierPath>();
  path->anchors = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 20.0f}};
  player->playerAutoMoveSpeed = 8.0f;
  // Starting from zero makes the distance after one second plain speed times time, 8 × 1 = 8,
  // whatever the earlier frames without a path added.
  handler->distanceTravelled = 0.0f;
  world->Advance(1.0f);
  // The anchors lie on a straight line along z, so the rider's z has to equal the distance
  // travelled.
  EXPECT_NEAR(rider->transform()->position().z, handler->distanceTravelled, 0.05f);
  EXPECT_NEAR(handler->distanceTravelled, 8.0f, 0.2f);
  // Four seconds at speed 8 would cover 32 units, but the path is only 20 long, so the rider has
  // to rest on the last anchor.
  world->Advance(3.0f);
  ExpectNear(rider->transform()->position(), {0.0f, 0.0f, 20.0f});
}

TEST_F(CameraTest, CamHandlerTurnsToItsSideViewWhileTheInputModesSayLeftUntilALevelStart) {
  GameObject* rider = world->Create("Rider");
  rider->AddComponent<game::CamHandler>();
  Player({0.0f, 0.0f, 0.0f});
  world->Step();
  world->Advance(0.5f);
  EXPECT_NEAR(Quaternion::Angle(rider->transform()->rotation(), Quaternion::identity()), 0.0f,
              kTol);

  // The setter is static and works on a flag shared by all players, so no particular player is
  // needed to turn the rider.
  game::PlayerController::DirectionSetter("left");
  world->Advance(2.0f);
  EXPECT_NEAR(Quaternion::Angle(rider->transform()->rotation(), Quaternion::Euler(90, 0, 90)), 0.0f,
              0.5f);

  // A new level's player clears the flag: the rider stays where it turned to.
  rider->transform()->SetRotation(Quaternion::identity());
  Player({0.0f, 0.0f, 0.0f});
  world->Step();
  world->Advance(0.5f);
  EXPECT_FALSE(game::PlayerController::left);
  EXPECT_NEAR(Quaternion::Angle(rider->transform()->rotation(), Quaternion::identity()), 0.0f,
              kTol);
}

TEST_F(CameraTest, BezierPathPassesItsAnchorsAndEndsByInstruction) {
  GameObject* owner = world->Create("Path");
  // Raising the owner by 1 tells local from world space: the anchors have y = 0, but the returned
  // points have to have y = 1.
  owner->transform()->SetPosition({0.0f, 1.0f, 0.0f});
  auto* path = owner->AddComponent<BezierPath>();
  path->anchors = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 4.0f}, {8.0f, 0.0f, 0.0f}};
  const float length = path->length();
  // The two straight chords are each √(4² + 4²) = √32 long, about 11.31 together, and a curve
  // through all three anchors cannot be shorter.
  EXPECT_GT(length, 2.0f * std::sqrt(32.0f) - kTol);
  using End = BezierPath::EndOfPathInstruction;
  ExpectNear(path->GetPointAtDistance(0.0f, End::Stop), {0.0f, 1.0f, 0.0f});
  // The anchors are symmetric about x = 4, so half the length falls on the middle anchor.
  ExpectNear(path->GetPointAtDistance(length * 0.5f, End::Stop), {4.0f, 1.0f, 4.0f}, 0.05f);
  ExpectNear(path->GetPointAtDistance(length + 5.0f, End::Stop), {8.0f, 1.0f, 0.0f});
  ExpectNear(path->GetPointAtDistance(length + 0.001f, End::Loop), {0.0f, 1.0f, 0.0f}, 0.01f);
  // Past the end, Stop holds the last point, Loop wraps to the start, and Reverse walks back, so
  // two lengths lead to the start again.
  ExpectNear(path->GetPointAtDistance(2.0f * length, End::Reverse), {0.0f, 1.0f, 0.0f}, 0.01f);
}

TEST_F(CameraTest, CameraMoveTiltsFirstThenTurns) {
  GameObject* sweeper = world->Create("Sweeper");
  sweeper->AddComponent<game::CameraMove>();
  world->Advance(3.0f);
  // The angles are computed from the engine's own clock, because whole frames need not add up to
  // exactly 3 s.
  const float t = Time::time();
  const float tilt = 80.0f * std::sin(0.37f * t) * 3.14159265f / 180.0f;
  const float turn = 30.0f * t * 3.14159265f / 180.0f;
  // Forward tilted about X (toward -Y for a positive angle), then turned about Y.
  const Vector3 expected{std::cos(tilt) * std::sin(turn), -std::sin(tilt),
                         std::cos(tilt) * std::cos(turn)};
  ExpectNear(sweeper->transform()->forward(), expected);
}

}  // namespace
