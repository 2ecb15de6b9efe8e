#pragma once

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace game {

// The character's walk from checkpoint to checkpoint.
class PlayerController : public engine::Behaviour {
  ENGINE_COMPONENT(PlayerController)

  static inline engine::SingleInstance<PlayerController> _mainInstance;
  static PlayerController* _instance() { return _mainInstance.Get(); }

  // A walk to the next checkpoint is under way.
  static inline bool isMovingToNextPoint = false;
  // Index of the checkpoint the next walk goes to.
  static inline int currentCheckPointNum = 0;

  // A walk has been raised and its start delay has yet to be started.
  bool canWalkingDelay = false;
  // The start delay of the current walk has run out.
  bool canStartToMove = false;

  void PlayerReviveSuccessFunc();

  static void ResetStatics();
};

}  // namespace game
