#pragma once

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace game {

// The level selection menu.
class LevelsHandler : public engine::Behaviour {
  ENGINE_COMPONENT(LevelsHandler)

  static inline engine::SingleInstance<LevelsHandler> _mainInstance;
  static LevelsHandler* _instance() { return _mainInstance.Get(); }

  void UnlockAllLevelsFunc();
};

}  // namespace game
