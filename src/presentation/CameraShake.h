#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace game {

// Jitters the main camera's local position while a shake duration set from outside runs down.
class CameraShake : public engine::Behaviour {
  ENGINE_COMPONENT(CameraShake)

  engine::Ref<engine::Transform> camTransform;
  float shakeDuration = 0.0f;
  float shakeAmount = 0.7f;
  float decreaseFactor = 1.0f;
  engine::Vector3 originalPos;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

}  // namespace game
