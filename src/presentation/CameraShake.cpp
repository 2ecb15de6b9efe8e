/*
 * Scatters the object around a rest position stored on enabling, and returns it there once the
 * time is used up.
 */
#include "presentation/CameraShake.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace game {

void CameraShake::Awake() {
  if (!camTransform) camTransform = engine::Ref<engine::Transform>(transform());
}

void CameraShake::OnEnable() {
  if (camTransform) originalPos = camTransform->localPosition();
}

void CameraShake::Update() {
  engine::Transform* shaken = camTransform.get();
  if (!shaken) return;
  if (shakeDuration > 0.0f) {
    shaken->SetLocalPosition(originalPos + engine::Random::insideUnitSphere() * shakeAmount);
    // decreaseFactor scales the countdown: a duration of 0.5 with factor 2 lasts 0.25 s.
    shakeDuration -= engine::Time::deltaTime() * decreaseFactor;
  } else {
    shakeDuration = 0.0f;
    shaken->SetLocalPosition(originalPos);
  }
}

}  // namespace game
