#pragma once

#include "platform/core/Component.h"

namespace game {

// On the axe: spins it while it flies and sticks it into the scenery (layer 11) it hits.
class WeaponScript : public engine::Behaviour {
  ENGINE_COMPONENT(WeaponScript)

  static constexpr int kStickLayer = 11;

  bool activated = false;         // flying (thrown or called back) and spinning
  float rotationSpeed = 1440.0f;  // degrees per second about the axe's own forward axis

  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
