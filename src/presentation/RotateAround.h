#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace game {

// The level-end view, circling the player character.
class RotateAround : public engine::Behaviour {
  ENGINE_COMPONENT(RotateAround)

  static inline engine::SingleInstance<RotateAround> _mainInstance;
  static RotateAround* _instance() { return _mainInstance.Get(); }

  // What the view circles.
  engine::Ref<engine::GameObject> target;
};

}  // namespace game
