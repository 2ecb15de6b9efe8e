/*
 * Measures the gap to the player once in Start and reapplies it in LateUpdate, after the frame's
 * Update calls, so it uses the player's newest position.
 */
#include "presentation/CameraFollow.h"

#include "platform/core/Transform.h"
#include "player/PlayerController.h"

namespace game {

void CameraFollow::Start() {
  const PlayerController* player = PlayerController::_instance();
  if (!player) return;
  canFollowPlayer = true;
  offset = transform()->position() - player->transform()->position();
}

void CameraFollow::LateUpdate() {
  if (!canFollowPlayer) return;
  if (const PlayerController* player = PlayerController::_instance())
    transform()->SetPosition(player->transform()->position() + offset);
}

}  // namespace game
