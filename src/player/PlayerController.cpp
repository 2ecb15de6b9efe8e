#include "player/PlayerController.h"

#include "state/StaticChecks.h"

namespace game {

void PlayerController::PlayerReviveSuccessFunc() {
  StaticChecks::canManualControl = true;
}

void PlayerController::ResetStatics() {
  isMovingToNextPoint = false;
  currentCheckPointNum = 0;
  _mainInstance.Reset();
}

}  // namespace game
