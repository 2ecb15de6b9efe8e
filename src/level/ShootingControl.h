#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/math/Vector3.h"

namespace game {

// The player's gun for ranged fights. While the character stands at a checkpoint with the axe
// in hand and a ranged threat is in reach (an awake boss or shooter, a chaser, an enemy
// projectile) with no alert melee enemy there (those are the axe's, and come first), the finger
// that aims also fires: holding it sends a steady stream of shots along
// the aim, the axe stays in the hand, and a HUD hint says so.
class ShootingControl : public engine::Behaviour {
  ENGINE_COMPONENT(ShootingControl)

  static inline engine::SingleInstance<ShootingControl> _mainInstance;
  static ShootingControl* _instance() { return _mainInstance.Get(); }

  engine::Ref<engine::GameObject> hint;  // the HUD hint shown while the gun is up
  float shotSpeed = 30.0f;               // units per second of each shot
  float shotInterval = 0.08f;            // seconds between two shots while held
  float reach = 20.0f;                   // how far from the character a threat counts

  void Awake() override { _mainInstance.Set(this); }
  void Start() override;
  void Update() override;

  // The gun is up this frame.
  bool fighting() const { return fighting_; }
  // The pointer belongs to the gun: a fight is on, or the current press began in one. A lift
  // of such a press does not throw the axe.
  static bool TakesPointer();

  // A ranged threat within `reach` of `from` and no alert melee enemy: what puts the gun up.
  static bool ThreatInReach(const engine::Vector3& from, float reach);

 private:
  // Places the shot's spawn and direction references on the camera's aim and fires once.
  void Fire();

  bool fighting_ = false;
  float sinceShot_ = 1e9f;
  bool pressInFight_ = false;
};

}  // namespace game
