#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

// A screen marker that follows a point of the world as the game camera sees it.
class AimTarger : public engine::Behaviour {
  ENGINE_COMPONENT(AimTarger)

  engine::Ref<engine::GameObject> targerInWorldPos;

  void Update() override;
};

}  // namespace game
