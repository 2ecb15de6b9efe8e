/*
 * Advances its object along the current level's path by distance, and separately eases its
 * rotation while the left flag is set.
 */
#include "presentation/CamHandler.h"

#include <algorithm>

#include "platform/camera/BezierPath.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "player/PlayerController.h"
#include "session/LevelHost.h"
#include "state/StaticChecks.h"

namespace game {

void CamHandler::Update() {
  const float dt = engine::Time::deltaTime();
  const LevelHost* host = LevelHost::Current();
  const engine::GameObject* level = host ? host->CurrentLevelObject() : nullptr;
  const auto* path = level ? level->GetComponent<engine::BezierPath>() : nullptr;
  // Without control or a path the distance is kept, so the movement resumes where it paused. A
  // missing player adds zero, which holds the object in place.
  if (StaticChecks::canManualControl && path) {
    const PlayerController* player = PlayerController::_instance();
    distanceTravelled += (player ? player->playerAutoMoveSpeed : 0.0f) * dt;
    transform()->SetPosition(path->GetPointAtDistance(
        distanceTravelled, engine::BezierPath::EndOfPathInstruction::Stop));
  }
  // The turn-left flag of the player's touch and mouse input modes.
  if (PlayerController::left) {
    // Closes a share of the remaining turn each frame: at 0.02 s that is 0.1. The cap makes a
    // frame of 0.2 s or longer land on the target rotation.
    transform()->SetRotation(engine::Quaternion::Lerp(transform()->rotation(),
                                                      engine::Quaternion::Euler(90.0f, 0.0f, 90.0f),
                                                      std::min(1.0f, 5.0f * dt)));
  }
}

}  // namespace game
