#pragma once

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "session/LevelCycle.h"

namespace game {

// A small enemy's ragdoll, child 1 of its root: shown at the killing hit, thrown up and along
// the world's forward axis, and the whole enemy removed 1.5 s later.
class SmallEnemyRegdoll : public engine::Behaviour {
  ENGINE_COMPONENT(SmallEnemyRegdoll)

  engine::Ref<engine::GameObject> mainParentObj;
  engine::Ref<engine::GameObject> playerSkinObj;
  engine::Ref<engine::Rigidbody> _rb;

  void Start() override;
  engine::Coroutine DelayFunc();
};

// Shows the level's outfit on the pieces under this holder: child `selectedOutfit`, and the
// tie (child 4) when `canshowTie` is 1; every other child hidden.
class SmallEnemyOutfitHandler : public engine::Behaviour {
  ENGINE_COMPONENT(SmallEnemyOutfitHandler)

  // The level's choice (drawn by the player's start).
  static inline int& canshowTie = EnemyOutfitChoice::canshowTie;
  static inline int& selectedOutfit = EnemyOutfitChoice::selectedOutfit;

  void Start() override;

  static void ResetStatics() {
    canshowTie = 0;
    selectedOutfit = 0;
  }
};

}  // namespace game
