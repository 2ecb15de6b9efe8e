#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/nav/ThirdPersonMotion.h"

namespace engine {

class Transform;

// A third-person character on its own transform: Move turns it toward the velocity it is given
// and walks it the way it faces, crouching and jumping; RotateToCamera eases its facing toward
// where the camera looks. A frame in which it is given no movement it stands (and keeps falling
// from a jump), and its speed reads 0. An Animator on the object gets the float parameters
// "Forward", "Turn" and "Jump" (upward speed while airborne) and the bools "Crouch" and
// "OnGround", those of them its controller has.
class ThirdPersonCharacter : public Behaviour {
  ENGINE_COMPONENT(ThirdPersonCharacter)

  float runSpeed = 3.5f;               // speed at which the forward amount reaches 1
  float movingTurnSpeed = 360.0f;      // degrees per second while running
  float stationaryTurnSpeed = 180.0f;  // degrees per second while standing
  float moveSpeedMultiplier = 1.0f;
  float crouchSpeedMultiplier = 0.5f;
  float jumpPower = 5.0f;  // metres per second upward at take-off
  float gravity = 9.81f;
  float rotationSpeed = 0.01f;     // fraction of the remaining turn RotateToCamera makes per call
  Ref<Transform> cameraTransform;  // the camera RotateToCamera() follows

  // Moves for this frame with the world velocity `velocity` (its vertical part is ignored).
  void Move(const Vector3& velocity, bool crouch, bool jump);
  // Turns rotationSpeed of the way toward facing along `cameraForward`, pitch included.
  void RotateToCamera(const Vector3& cameraForward);
  // The same along the forward of `cameraTransform`; nothing without one.
  void RotateToCamera();

  // Horizontal speed of the latest movement; 0 while the character is given none.
  float speed() const { return runtime_.motion.Speed(); }
  float forwardAmount() const { return runtime_.motion.ForwardAmount(); }
  float turnAmount() const { return runtime_.motion.TurnAmount(); }
  bool isCrouching() const { return runtime_.motion.IsCrouching(); }
  bool isGrounded() const { return runtime_.motion.IsGrounded(); }

  void LateUpdate() override;

 private:
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
    ThirdPersonMotion motion;
    std::uint64_t movedFrame = 0;  // frame of the latest Move
  };

  void CopySettings();
  void Apply(const Vector3& velocity, bool crouch, bool jump);
  void UpdateAnimator() const;

  Runtime runtime_;
};

}  // namespace engine
