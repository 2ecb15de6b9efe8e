#pragma once

#include "platform/core/Component.h"

namespace game {

// The boss. For now only its shared hit points, which the player's life bar reads; the boss's
// own behaviour comes with the shooting enemies.
class Boss : public engine::Behaviour {
  ENGINE_COMPONENT(Boss)

  static inline float bossHealth = 250.0f;

  static void ResetStatics() { bossHealth = 250.0f; }
};

}  // namespace game
