#pragma once

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace game {

// Shakes the orbit-camera rig through its noise.
class OrbitCameraShake : public engine::Behaviour {
  ENGINE_COMPONENT(OrbitCameraShake)

  static inline engine::SingleInstance<OrbitCameraShake> _mainInstance;
  static OrbitCameraShake* _instance() { return _mainInstance.Get(); }

  void DoShake();
};

}  // namespace game
