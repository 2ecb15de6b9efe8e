/*
 * Drives a ThirdPersonMotion frame by frame with fixed inputs and compares its rotation,
 * displacement and animation amounts with values worked out by hand. RotateToCamera turns the
 * character toward a view direction by a fraction per call, while Move takes a velocity, crouch
 * and jump flags and a frame time, and returns that frame's displacement. State carries over
 * between calls, so within a test the order of calls matters and later checks build on the heading
 * or height reached before. Yaw 0 faces +Z and yaw 90 faces +X.
 */
#include "platform/nav/ThirdPersonMotion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// Angle in degrees between two rotations.
float AngleBetween(glm::quat a, glm::quat b) {
  // The dot product of two unit quaternions is the cosine of half the angle, hence the factor 2.
  // The absolute value is needed because q and -q are the same rotation, and the min keeps
  // rounding above 1 from making acos return NaN.
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

glm::quat YawPitch(float yaw, float pitch) {
  // Pitch is applied first and yaw second, so the pitch axis turns with the heading; the other
  // order would tilt the view sideways.
  return glm::angleAxis(glm::radians(yaw), kUp) * glm::angleAxis(glm::radians(pitch), kRight);
}

struct RotateCase {
  float fraction;
  int frames;
  float yaw;    // of the camera
  float pitch;  // of the camera, positive looks down
  float expectedRemaining;
};

class RotateToCamera : public ::testing::TestWithParam<RotateCase> {};

TEST_P(RotateToCamera, ClosesTheSameFractionOfTheRemainingTurnEveryFrame) {
  const RotateCase& c = GetParam();
  ThirdPersonMotion motion;
  motion.rotationSpeed = c.fraction;
  const glm::quat camera = YawPitch(c.yaw, c.pitch);
  const glm::vec3 cameraForward = camera * glm::vec3(0.0f, 0.0f, 1.0f);
  // Only the direction is passed, so the target rotation has to be rebuilt from it without roll to
  // match camera. For a fraction of 0.01, ten calls leave 90 * 0.99^10 = 81.394 degrees.
  for (int frame = 0; frame < c.frames; ++frame) motion.RotateToCamera(cameraForward);
  EXPECT_NEAR(AngleBetween(motion.Rotation(), camera), c.expectedRemaining, 2e-3f);
}

// Remaining angle = start angle * (1 - fraction)^frames; the start angles are 90 and, for yaw 60
// with pitch 30, 66.452 degrees.
INSTANTIATE_TEST_SUITE_P(Frames, RotateToCamera,
                         ::testing::Values(RotateCase{0.01f, 1, 90.0f, 0.0f, 89.1f},
                                           RotateCase{0.01f, 10, 90.0f, 0.0f, 81.39439f},
                                           RotateCase{0.01f, 50, 90.0f, 0.0f, 54.45055f},
                                           RotateCase{0.01f, 100, 90.0f, 0.0f, 32.94291f},
                                           RotateCase{0.01f, 300, 90.0f, 0.0f, 4.41368f},
                                           RotateCase{0.1f, 5, 60.0f, 30.0f, 39.23917f},
                                           RotateCase{1.0f, 1, 60.0f, 30.0f, 0.0f},
                                           RotateCase{0.01f, 10, 0.0f, 0.0f, 0.0f}));

TEST(ThirdPersonMotion, RotateToCameraDefaultsToOneHundredthPerFrameWhateverTheFrameTime) {
  ThirdPersonMotion motion;
  EXPECT_FLOAT_EQ(motion.rotationSpeed, 0.01f);
  // A direction along +X is 90 degrees away, so one call at 0.01 turns by 0.9 degrees.
  motion.RotateToCamera({1.0f, 0.0f, 0.0f});
  EXPECT_NEAR(motion.Yaw(), 0.9f, 1e-3f);

  // Straight down keeps the heading and only pitches.
  ThirdPersonMotion down;
  down.rotationSpeed = 1.0f;
  // A straight-down direction has no horizontal part to take a heading from, so the 40 degrees set
  // here must survive the full turn.
  down.SetRotation(YawPitch(40.0f, 0.0f));
  down.RotateToCamera({0.0f, -1.0f, 0.0f});
  EXPECT_NEAR(AngleBetween(down.Rotation(), YawPitch(40.0f, 90.0f)), 0.0f, 1e-2f);
}

TEST(ThirdPersonMotion, SpeedIsZeroWhileGivenNoMovement) {
  ThirdPersonMotion motion;
  EXPECT_EQ(motion.Speed(), 0.0f);
  for (int frame = 0; frame < 10; ++frame) {
    const ThirdPersonMove move = motion.Move(glm::vec3(0.0f), false, false, kDt);
    // Turning in place between moves must not count as speed.
    motion.RotateToCamera({1.0f, -0.3f, 0.2f});
    EXPECT_EQ(move.displacement, glm::vec3(0.0f));
    EXPECT_EQ(move.forwardAmount, 0.0f);
    EXPECT_EQ(move.turnAmount, 0.0f);
    EXPECT_EQ(motion.Speed(), 0.0f);
  }
  // Real movement first shows that Speed can be above zero; the empty move after it must then
  // bring it to exactly zero at once, with no fading out.
  motion.Move({0.0f, 0.0f, 2.0f}, false, false, kDt);
  EXPECT_GT(motion.Speed(), 0.0f);
  motion.Move(glm::vec3(0.0f), false, false, kDt);
  EXPECT_EQ(motion.Speed(), 0.0f);
}

TEST(ThirdPersonMotion, WalksTheWayItFacesAndTurnsTowardItsVelocity) {
  ThirdPersonMotion motion;
  const ThirdPersonMove ahead = motion.Move({0.0f, 0.5f, 2.0f}, false, false, kDt);
  EXPECT_NEAR(ahead.displacement.z, 2.0f * kDt, 1e-6f);
  EXPECT_NEAR(ahead.displacement.x, 0.0f, 1e-6f);
  EXPECT_EQ(ahead.displacement.y, 0.0f) << "the vertical part of the velocity is ignored";
  EXPECT_NEAR(ahead.forwardAmount, 2.0f / motion.runSpeed, 1e-6f);
  EXPECT_EQ(ahead.turnAmount, 0.0f);
  EXPECT_NEAR(motion.Speed(), 2.0f, 1e-4f);

  // Asked to go right while standing: it turns at its standing rate before it walks.
  const ThirdPersonMove right = motion.Move({3.0f, 0.0f, 0.0f}, false, false, kDt);
  EXPECT_NEAR(right.turnAmount, 1.0f, 1e-5f);
  EXPECT_NEAR(right.forwardAmount, 0.0f, 1e-5f);
  // One frame turns by the standing rate, not all the way to the requested direction.
  EXPECT_NEAR(motion.Yaw(), motion.stationaryTurnSpeed * kDt, 1e-3f);
  EXPECT_LT(glm::length(right.displacement), 3.0f * kDt * 0.1f);
  // One more second is enough to finish the turn; it has to settle at 90 without overshooting and
  // reach the full requested speed.
  for (int frame = 0; frame < 60; ++frame) motion.Move({3.0f, 0.0f, 0.0f}, false, false, kDt);
  EXPECT_NEAR(motion.Yaw(), 90.0f, 1e-3f);
  EXPECT_NEAR(motion.Speed(), 3.0f, 1e-3f);

  // Now facing +X, a request along +Z lies 90 degrees to the left, so the turn amount is negative.
  const ThirdPersonMove left = motion.Move({0.0f, 0.0f, 3.0f}, false, false, kDt);
  EXPECT_NEAR(left.turnAmount, -1.0f, 1e-5f);
}

TEST(ThirdPersonMotion, CrouchingSlowsAndJumpingRisesAndLandsOnce) {
  ThirdPersonMotion motion;
  // Crouch and jump are both requested here, and crouch wins: the step is shortened and the
  // character stays on the ground.
  const ThirdPersonMove crouched = motion.Move({0.0f, 0.0f, 2.0f}, true, true, kDt);
  EXPECT_TRUE(motion.IsCrouching());
  EXPECT_NEAR(crouched.displacement.z, 2.0f * motion.crouchSpeedMultiplier * kDt, 1e-6f);
  EXPECT_TRUE(motion.IsGrounded()) << "no jump from a crouch";

  // Rising takes jumpPower / gravity seconds and falling takes as long again.
  const float airTime = 2.0f * motion.jumpPower / motion.gravity;
  float height = 0.0f;
  float highest = 0.0f;
  int airborneFrames = 0;
  motion.Move(glm::vec3(0.0f), false, true, kDt);
  // The launch frame's displacement was not kept, so its rise is read from JumpHeight; from here
  // the summed displacements must agree with JumpHeight up to the landing.
  height += motion.JumpHeight();
  // The limit of 120 frames, two seconds, makes a jump that never lands fail the check below
  // instead of looping forever.
  for (int frame = 0; frame < 120 && !motion.IsGrounded(); ++frame) {
    ++airborneFrames;
    const ThirdPersonMove move = motion.Move(glm::vec3(0.0f), false, true, kDt);
    height += move.displacement.y;
    highest = std::max(highest, height);
    EXPECT_EQ(motion.Speed(), 0.0f) << "jumping in place is no movement";
  }
  EXPECT_TRUE(motion.IsGrounded());
  EXPECT_NEAR(height, motion.JumpHeight(), 1e-4f);
  EXPECT_NEAR(airborneFrames * kDt, airTime, 2 * kDt) << "held jump does not jump again mid-air";
  // The highest point of a throw is v^2 / (2g); the height is sampled once per frame, so the check
  // allows 5 cm.
  const float peak = motion.jumpPower * motion.jumpPower / (2.0f * motion.gravity);
  EXPECT_NEAR(highest, peak, 0.05f);
}

}  // namespace
}  // namespace engine
