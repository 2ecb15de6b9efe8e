#pragma once

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace game {

// Aiming, throwing and recalling the axe.
class ThrowController : public engine::Behaviour {
  ENGINE_COMPONENT(ThrowController)

  static inline engine::SingleInstance<ThrowController> _mainInstance;
  static ThrowController* _instance() { return _mainInstance.Get(); }

  bool aiming = false;    // the character is in its aiming pose
  bool pulling = false;   // the axe is flying back
  bool hasWeapon = true;  // the axe is in the hand
};

}  // namespace game
