#include "level/TeachingPace.h"

#include "level/HintBanner.h"
#include "level/ShootingControl.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"
#include "state/StaticChecks.h"

namespace game {

bool TeachingPace::MeleeHeld() {
  const TeachingPace* pace = _mainInstance.cached();
  return pace && StaticChecks::currentLevel == pace->teachingLevel && !pace->thrown_ &&
         pace->played_ < pace->firstThrowWait;
}

bool TeachingPace::RangedHeld() {
  const TeachingPace* pace = _mainInstance.cached();
  return pace && !pace->fightOpen_;
}

void TeachingPace::Update() {
  if (!StaticChecks::canManualControl) return;
  const float dt = engine::Time::deltaTime();
  played_ += dt;
  if (StaticChecks::currentLevel == teachingLevel && played_ > 0.0f && !thrown_)
    HintBanner::ShowThrowHint();
  if (const ThrowController* thrower = ThrowController::_instance())
    thrown_ = thrown_ || thrower->tally().throws > 0;

  // Each stop starts closed: nothing fires at a character walking up, and at the checkpoint
  // the fire waits for the player's first press (to take up the gun) or a few seconds.
  if (PlayerController::isMovingToNextPoint) {
    fightOpen_ = false;
    fightFor_ = 0.0f;
    return;
  }
  if (fightOpen_) return;
  const ShootingControl* gun = ShootingControl::_instance();
  if (gun && gun->fighting()) HintBanner::ShowHoldToFireHint();
  fightFor_ += dt;
  if (engine::Input::GetMouseButton(0) || fightFor_ >= firstHoldWait) fightOpen_ = true;
}

}  // namespace game
