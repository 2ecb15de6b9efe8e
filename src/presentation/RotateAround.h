#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/math/Vector3.h"

namespace game {

// The level-end view: once the reward has been counted it takes over from the main camera
// and circles the dancing character at 20 degrees a second.
class RotateAround : public engine::Behaviour {
  ENGINE_COMPONENT(RotateAround)

  static inline engine::SingleInstance<RotateAround> _mainInstance;
  static RotateAround* _instance() { return _mainInstance.Get(); }

  // What the view circles.
  engine::Ref<engine::GameObject> target;
  bool canOffMainCam = true;
  bool onlyOnce = true;
  engine::Vector3 offset;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // The level is over, the reward counted and control gone.
  static bool LevelEndViewDue();
};

}  // namespace game
