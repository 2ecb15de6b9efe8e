#pragma once

// The level end and the cameras reach a few members of the player's walk component that it
// gains as that component grows; until a member exists these fall back to a neutral answer,
// so both sides build in either order.

#include "player/PlayerController.h"
#include "state/StaticChecks.h"

namespace game::player_link {

template <typename P = PlayerController>
bool IsMiniGameFinished(const P& player) {
  if constexpr (requires { player.isMiniGameFinished; })
    return player.isMiniGameFinished;
  else
    return false;
}

template <typename P = PlayerController>
void FinishMiniGameAndDance(P& player) {
  if constexpr (requires { player.isMiniGameFinished = true; }) player.isMiniGameFinished = true;
  if constexpr (requires { player.canDanceAtLevelEnd = true; }) player.canDanceAtLevelEnd = true;
}

template <typename P = PlayerController>
void GameOverAtPlayerSide(P& player) {
  if constexpr (requires { player.GameOverAtPlayerSideFunc(); })
    player.GameOverAtPlayerSideFunc();
  else
    StaticChecks::canManualControl = false;
}

template <typename P = PlayerController>
float AutoMoveSpeed(const P& player) {
  if constexpr (requires { player.playerAutoMoveSpeed; })
    return static_cast<float>(player.playerAutoMoveSpeed);
  else
    return 0.0f;
}

template <typename P = PlayerController>
bool TurnedLeft() {
  if constexpr (requires { P::left; })
    return P::left;
  else
    return false;
}

}  // namespace game::player_link
