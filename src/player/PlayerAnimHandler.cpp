/*
 * Translates the player's actions into boolean flags on the Animator. Jumps and landings set their
 * first flags at once and start a coroutine that changes the rest after a delay. A drop goes from
 * jumpdown to falling to landing and ends in running, with inAir_ telling the delayed fall whether
 * the landing has already come.
 */
#include "player/PlayerAnimHandler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"

namespace game {

void PlayerAnimHandler::Start() {
  _animator = gameObject()->GetComponent<engine::Animator>();
  // All flags are cleared before a wall side is drawn, since clearing them later would undo the
  // choice.
  for (const char* name : {"leftwall", "rightwall", "firing", "jumpoverwall", "running", "jumpdown",
                           "landing", "falling"})
    Set(name, false);
  RandomWallSideSelectFunc();
}

void PlayerAnimHandler::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::J)) jumpoverwallFunc();
  if (engine::Input::GetKeyDown(engine::KeyCode::F)) FireFunc();
}

// Without an Animator the call does nothing, so the other methods need no check.
void PlayerAnimHandler::Set(const char* name, bool value) {
  if (engine::Animator* animator = _animator.get()) animator->SetBool(name, value);
}

void PlayerAnimHandler::RandomWallSideSelectFunc() {
  // One draw sets both flags, so exactly one side is true.
  const bool right = engine::Random::Range(0, 2) == 1;
  Set("rightwall", right);
  Set("leftwall", !right);
}

void PlayerAnimHandler::FireFunc() {
  Set("firing", true);
  RandomWallSideSelectFunc();
}

void PlayerAnimHandler::StopFireFunc() {
  Set("firing", false);
}

void PlayerAnimHandler::HideBywallFunc() {
  RandomWallSideSelectFunc();
  Set("running", false);
}

// The coroutine turns running on and ends the jump flag after one second; running stays on.
void PlayerAnimHandler::jumpoverwallFunc() {
  Set("leftwall", false);
  Set("rightwall", false);
  Set("jumpoverwall", true);
  StartCoroutine(LandJumpOverWall());
}

void PlayerAnimHandler::RunFunc() {
  Set("running", true);
}

void PlayerAnimHandler::JumpDownInSkyFunc() {
  inAir_ = true;
  Set("running", false);
  Set("jumpdown", true);
  StartCoroutine(FallAfterJumpDown());
}

void PlayerAnimHandler::FallingInSkyFunc() {
  Set("falling", true);
  Set("jumpdown", false);
}

void PlayerAnimHandler::LandingFunc() {
  // A landing may come before the fall began (a short drop walked fast): it ends the jump too.
  inAir_ = false;
  Set("jumpdown", false);
  Set("falling", false);
  Set("landing", true);
  StartCoroutine(FindWallAfterLanding());
}

void PlayerAnimHandler::FindingWallFunc() {
  Set("running", true);
  Set("landing", false);
}

engine::Coroutine PlayerAnimHandler::LandJumpOverWall() {
  RunFunc();
  co_await engine::WaitForSeconds{1.0f};
  Set("jumpoverwall", false);
}

engine::Coroutine PlayerAnimHandler::FallAfterJumpDown() {
  co_await engine::WaitForSeconds{0.5f};
  // If the landing came within the half second, inAir_ is false and falling is not raised over it.
  if (inAir_) FallingInSkyFunc();
}

engine::Coroutine PlayerAnimHandler::FindWallAfterLanding() {
  co_await engine::WaitForSeconds{1.0f};
  FindingWallFunc();
}

}  // namespace game
