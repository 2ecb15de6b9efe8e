#pragma once

#include "platform/core/Component.h"

namespace game {

// On each enemy group object; its enemies are the direct children. Once they are all gone and
// the axe is not on its way back, the walk goes on and the group removes itself.
class EnemyGroup : public engine::Behaviour {
  ENGINE_COMPONENT(EnemyGroup)

  // The group has not yet been counted as cleared.
  bool onlyOnce = true;

  void Start() override;
  void Update() override;
};

}  // namespace game
