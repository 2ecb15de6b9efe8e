#pragma once

#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace game {

// Shakes the orbit-camera rig for one second through its noise, with a vibration pulse every
// 0.2 s; boss levels open with it.
class OrbitCameraShake : public engine::Behaviour {
  ENGINE_COMPONENT(OrbitCameraShake)

  static inline engine::SingleInstance<OrbitCameraShake> _mainInstance;
  static OrbitCameraShake* _instance() { return _mainInstance.Get(); }

  float amplitudeGain = 2.0f;
  float frequemcyGain = 2.0f;
  engine::Ref<engine::FreeLookCamera> cmFreeCam;

  // An unset rig is the one on the own object.
  void Awake() override;

  void DoShake();
  engine::Coroutine Shake();
  // Both gains of the three rigs, top, middle and bottom.
  void Noise(float amplitude, float frequency);
};

}  // namespace game
