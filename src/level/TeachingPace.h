#pragma once

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace game {

// Gives a new player time to learn before harm comes. On the teaching level the first group
// stands still until the first throw (or a while); ranged enemies hold their fire while the
// character walks, and at each checkpoint until the player first puts the finger down (to take
// up the gun) or a while has passed. The hints of the moment are shown meanwhile.
class TeachingPace : public engine::Behaviour {
  ENGINE_COMPONENT(TeachingPace)

  static inline engine::SingleInstance<TeachingPace> _mainInstance;
  static TeachingPace* _instance() { return _mainInstance.Get(); }

  int teachingLevel = 1;        // the level whose enemies wait for the first throw
  float firstThrowWait = 6.0f;  // seconds of play they wait at most
  float firstHoldWait = 3.0f;   // seconds a ranged fight waits at most for the first hold

  void Awake() override { _mainInstance.Set(this); }
  void Update() override;

  // Melee enemies stand where they are.
  static bool MeleeHeld();
  // Ranged enemies and the boss hold their fire.
  static bool RangedHeld();

 private:
  float played_ = 0.0f;
  bool thrown_ = false;
  float fightFor_ = 0.0f;
  bool fightOpen_ = false;  // the finger went down at this checkpoint, or the wait ran out
};

}  // namespace game
