/*
 * Drives an object's transform from a motion model that knows nothing of the engine. Each step
 * copies the public settings and the current rotation into the model, advances it, then writes the
 * result to the transform and the Animator. Move does this when called; LateUpdate does it for
 * frames without a Move, so it has to run after the callers of Move.
 */
#include "platform/nav/ThirdPersonCharacter.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/GlmConvert.h"

namespace engine {
void ThirdPersonCharacter::CopySettings() {
  ThirdPersonMotion& m = runtime_.motion;
  m.runSpeed = runSpeed;
  m.movingTurnSpeed = movingTurnSpeed;
  m.stationaryTurnSpeed = stationaryTurnSpeed;
  m.moveSpeedMultiplier = moveSpeedMultiplier;
  m.crouchSpeedMultiplier = crouchSpeedMultiplier;
  m.jumpPower = jumpPower;
  m.gravity = gravity;
  m.rotationSpeed = rotationSpeed;
  // Others may turn the body between calls (the aim eases its pitch back): start from it.
  m.SetRotation(ToGlm(transform()->rotation()));
}

// Advances the motion by a whole deltaTime, so a second call in one frame would move and fall
// twice. The rotation is read back after the motion's Move, which has turned it.
void ThirdPersonCharacter::Apply(const Vector3& velocity, bool crouch, bool jump) {
  CopySettings();
  const ThirdPersonMove move =
      runtime_.motion.Move(ToGlm(velocity), crouch, jump, Time::deltaTime());
  Transform* t = transform();
  t->SetPosition(t->position() + ToEngine(move.displacement));
  t->SetRotation(ToEngine(runtime_.motion.Rotation()));
  UpdateAnimator();
}

void ThirdPersonCharacter::UpdateAnimator() const {
  Animator* animator = gameObject()->GetComponent<Animator>();
  if (!animator) return;
  const ThirdPersonMotion& m = runtime_.motion;
  // Only the parameters the character's controller has: another controller stays quiet.
  auto setFloat = [animator](const char* name, float value) {
    if (animator->HasParameter(name)) animator->SetFloat(name, value);
  };
  auto setBool = [animator](const char* name, bool value) {
    if (animator->HasParameter(name)) animator->SetBool(name, value);
  };
  setFloat("Forward", m.ForwardAmount());
  setFloat("Turn", m.TurnAmount());
  setBool("Crouch", m.IsCrouching());
  setBool("OnGround", m.IsGrounded());
  setFloat("Jump", m.IsGrounded() ? 0.0f : m.VerticalSpeed());
}

void ThirdPersonCharacter::Move(const Vector3& velocity, bool crouch, bool jump) {
  // Tells LateUpdate that this frame's step is already done.
  runtime_.movedFrame = Time::frameCount();
  Apply(velocity, crouch, jump);
}

void ThirdPersonCharacter::RotateToCamera(const Vector3& cameraForward) {
  // Takes in the transform's current rotation first; otherwise the easing would start from an
  // outdated facing and undo turns made elsewhere.
  CopySettings();
  runtime_.motion.RotateToCamera(ToGlm(cameraForward));
  transform()->SetRotation(ToEngine(runtime_.motion.Rotation()));
}

void ThirdPersonCharacter::RotateToCamera() {
  if (Transform* camera = cameraTransform.get()) RotateToCamera(camera->forward());
}

void ThirdPersonCharacter::LateUpdate() {
  if (runtime_.movedFrame == Time::frameCount()) return;
  // Zero velocity still runs gravity, without which a jumping character would hang in the air once
  // its input stopped. Passing the current crouch back keeps the pose.
  Apply(Vector3{}, runtime_.motion.IsCrouching(), false);
}

}  // namespace engine
