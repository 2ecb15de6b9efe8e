#include "platform/nav/ThirdPersonMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/nav/Heading.h"

namespace engine {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr float kMinMoveSpeed = 1e-4f;  // slower input counts as none

bool Finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

glm::vec3 ThirdPersonMotion::HorizontalForward() const {
  const glm::vec3 forward = rotation_ * kForward;
  glm::vec3 flat{forward.x, 0.0f, forward.z};
  if (glm::length(flat) < 1e-4f) {
    // Facing straight up or down: the up axis leans away from or toward the heading.
    const glm::vec3 up = rotation_ * kUp;
    flat = glm::vec3(up.x, 0.0f, up.z) * (forward.y > 0.0f ? -1.0f : 1.0f);
    if (glm::length(flat) < 1e-4f) return kForward;
  }
  return glm::normalize(flat);
}

float ThirdPersonMotion::Yaw() const {
  return heading::YawOf(HorizontalForward());
}

float ThirdPersonMotion::Fall(float dt) {
  if (grounded_) return 0.0f;
  const float g = std::max(gravity, 0.0f);
  float rise = verticalSpeed_ * dt - 0.5f * g * dt * dt;
  verticalSpeed_ -= g * dt;
  height_ += rise;
  if (height_ <= 0.0f) {
    rise -= height_;  // land exactly at the take-off height
    height_ = 0.0f;
    verticalSpeed_ = 0.0f;
    grounded_ = true;
  }
  return rise;
}

ThirdPersonMove ThirdPersonMotion::Move(glm::vec3 velocity, bool crouch, bool jump, float dt) {
  ThirdPersonMove move;
  if (!(dt > 0.0f) || !std::isfinite(dt) || !Finite(velocity)) {
    last_ = move;
    speed_ = 0.0f;
    return move;
  }
  crouching_ = crouch;

  const glm::vec3 flat{velocity.x, 0.0f, velocity.z};
  const float wanted = glm::length(flat);
  if (wanted > kMinMoveSpeed) {
    const glm::vec3 forward = HorizontalForward();
    const float angle = heading::WrapDegrees(heading::YawOf(flat) - heading::YawOf(forward));
    const float ahead = wanted * std::cos(glm::radians(angle));
    move.forwardAmount = runSpeed > 0.0f ? std::clamp(ahead / runSpeed, 0.0f, 1.0f) : 1.0f;
    move.turnAmount = std::clamp(angle / 90.0f, -1.0f, 1.0f);

    // Turn faster while running than while standing, never past the wanted heading.
    const float rate = glm::mix(stationaryTurnSpeed, movingTurnSpeed, move.forwardAmount);
    const float maxTurn = std::max(rate, 0.0f) * dt;
    const float turn = std::clamp(angle, -maxTurn, maxTurn);
    rotation_ = glm::normalize(glm::angleAxis(glm::radians(turn), kUp) * rotation_);

    // Walk the way the character now faces, as much as that still points where it should go.
    const float along = std::max(0.0f, wanted * std::cos(glm::radians(angle - turn))) *
                        moveSpeedMultiplier * (crouch ? crouchSpeedMultiplier : 1.0f);
    move.displacement = HorizontalForward() * (along * dt);
  }

  if (grounded_ && jump && !crouch && jumpPower > 0.0f) {
    grounded_ = false;
    verticalSpeed_ = jumpPower;
  }
  move.displacement.y = Fall(dt);

  speed_ = glm::length(glm::vec2(move.displacement.x, move.displacement.z)) / dt;
  last_ = move;
  return move;
}

void ThirdPersonMotion::RotateToCamera(glm::vec3 cameraForward) {
  if (!Finite(cameraForward) || glm::length(cameraForward) < 1e-6f) return;
  const glm::vec3 direction = glm::normalize(cameraForward);
  glm::vec3 up = kUp;
  if (glm::length(glm::cross(up, direction)) < 1e-4f) {
    // Looking straight up or down: keep the current heading.
    up = HorizontalForward() * (direction.y > 0.0f ? -1.0f : 1.0f);
  }
  const glm::quat target = glm::quatLookAtLH(direction, up);
  rotation_ = glm::normalize(glm::slerp(rotation_, target, std::clamp(rotationSpeed, 0.0f, 1.0f)));
}

}  // namespace engine
