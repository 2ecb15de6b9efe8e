#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

// The level templates in the order the cycle plays them, on the root of
// assets/prefabs/levels/Cycle.json, which tools/make-levels writes from levels/cycle.json. The
// game scene names that prefab, so no tool edits the scene for a new level.
class LevelCycleList : public engine::Behaviour {
  ENGINE_COMPONENT(LevelCycleList)

  std::vector<engine::Ref<engine::GameObject>> templates;
};

}  // namespace game
