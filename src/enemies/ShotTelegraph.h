#pragma once

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

// The glow that swells at a muzzle before each shot, so the player sees the shot coming.
// Authored hidden under the muzzle; `chargeSeconds` is how long it swells.
class ChargeGlow : public engine::Behaviour {
  ENGINE_COMPONENT(ChargeGlow)

  float chargeSeconds = 0.6f;
  float fullSize = 0.6f;  // the glow's scale as the shot leaves

  void Update() override;

  void Begin();
  void End();
  bool charging() const { return charging_; }

 private:
  bool charging_ = false;
  float elapsed_ = 0.0f;
};

// Before a shooter's or the boss's shot: waits out what is left of the enemy's warning lead
// (see NoticeCue), then swells the muzzle's charge glow. Returns once the shot may leave; the
// caller checks that the enemy may still fire. The glow's charge is the seconds spent here
// after the lead, given back through `charged` so the firing rate can take it in.
engine::Coroutine TelegraphShot(engine::Ref<engine::GameObject> muzzle, float& charged);

}  // namespace game
