#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text3D.h"

namespace engine {
struct Collision;
}

namespace game {

// A level-end reward target: shows its coin multiplier "NX" and swings sideways; the first
// target the axe strikes hands its multiplier to the character and disappears.
class MoveTweenForFlowerGears : public engine::Behaviour {
  ENGINE_COMPONENT(MoveTweenForFlowerGears)

  int xNumberReward = 1;
  engine::Ref<engine::Text3D> xNum;
  float delay = 0.0f;
  float _time = 2.0f;
  float xPos = 0.6f;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static void ResetStatics() { onlyOnce = true; }
  static bool canStillBeHit() { return onlyOnce; }

 private:
  // No target of the level has been struck yet; shared by every target.
  static inline bool onlyOnce = true;
};

}  // namespace game
