#pragma once

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace game {

// Drives a cover-and-run character animator (assets/animations/cover.controller.json): hiding
// behind a wall on a random side, firing, jumping over the wall, running, jumping down from a
// height, falling and landing. Each operation sets a few animator bools; the jump over the
// wall, the jump down and the landing chain into the next pose after a fixed delay. Content
// (animation events, controls) calls the operations; keys J and F try them out.
class PlayerAnimHandler : public engine::Behaviour {
  ENGINE_COMPONENT(PlayerAnimHandler)

  static inline engine::SingleInstance<PlayerAnimHandler> _mainInstance;
  static PlayerAnimHandler* _instance() { return _mainInstance.Get(); }

  // The animator of this object, taken at start.
  engine::Ref<engine::Animator> _animator;

  void Start() override;
  void Update() override;

  // Exactly one of "leftwall" and "rightwall", drawn at random.
  void RandomWallSideSelectFunc();
  void FireFunc();
  void StopFireFunc();
  void HideBywallFunc();
  void jumpoverwallFunc();
  void RunFunc();
  void JumpDownInSkyFunc();
  void FallingInSkyFunc();
  void LandingFunc();
  void FindingWallFunc();
  // The timed second beats of the moves above.
  engine::Coroutine LandJumpOverWall();
  engine::Coroutine FallAfterJumpDown();
  engine::Coroutine FindWallAfterLanding();

 private:
  void Set(const char* name, bool value);

  bool inAir_ = false;  // between a jump down and its landing
};

}  // namespace game
