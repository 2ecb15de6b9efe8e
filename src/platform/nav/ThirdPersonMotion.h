#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// What one Move gives: the displacement to apply this frame and the amounts for the animator.
struct ThirdPersonMove {
  glm::vec3 displacement{0.0f};  // world space, vertical part from jumping and falling
  float forwardAmount = 0.0f;    // 0 standing, 1 at run speed
  float turnAmount = 0.0f;       // -1 hard left, 1 hard right
};

// The motion of a third-person character: it turns toward the velocity it is given and walks
// the way it faces, crouches and jumps, and can ease its facing toward where the camera looks.
// It keeps its own rotation; the owner copies it to and from the character's transform.
class ThirdPersonMotion {
 public:
  float runSpeed = 3.5f;               // speed at which the forward amount reaches 1
  float movingTurnSpeed = 360.0f;      // degrees per second while running
  float stationaryTurnSpeed = 180.0f;  // degrees per second while standing
  float moveSpeedMultiplier = 1.0f;
  float crouchSpeedMultiplier = 0.5f;
  float jumpPower = 5.0f;  // upward speed at take-off, metres per second
  float gravity = 9.81f;
  float rotationSpeed = 0.01f;  // fraction of the remaining turn RotateToCamera makes per call

  // Moves with the world velocity `velocity` (its vertical part is ignored) for `dt` seconds. A
  // zero velocity stands still. Jumping needs the ground and no crouch.
  ThirdPersonMove Move(glm::vec3 velocity, bool crouch, bool jump, float dt);

  // Turns a fixed fraction (rotationSpeed) of the way toward facing along `cameraForward`, pitch
  // included, with world up; the fraction does not depend on the frame time.
  void RotateToCamera(glm::vec3 cameraForward);

  glm::quat Rotation() const { return rotation_; }
  void SetRotation(glm::quat rotation) { rotation_ = glm::normalize(rotation); }
  float Yaw() const;

  // Horizontal speed of the last Move; 0 while the character is given no movement.
  float Speed() const { return speed_; }
  float ForwardAmount() const { return last_.forwardAmount; }
  float TurnAmount() const { return last_.turnAmount; }
  bool IsCrouching() const { return crouching_; }
  bool IsGrounded() const { return grounded_; }
  float VerticalSpeed() const { return verticalSpeed_; }
  // Height above the point of take-off while in the air.
  float JumpHeight() const { return height_; }

 private:
  glm::vec3 HorizontalForward() const;
  float Fall(float dt);

  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  ThirdPersonMove last_;
  float speed_ = 0.0f;
  bool crouching_ = false;
  bool grounded_ = true;
  float verticalSpeed_ = 0.0f;
  float height_ = 0.0f;
};

}  // namespace engine
