#include "presentation/CamHandler.h"

#include <algorithm>

#include "level/GameplayManager.h"
#include "platform/camera/BezierPath.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "player/PlayerController.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

// The turn-left flag belongs to the spare touch and mouse input modes; while the player's walk
// has no such modes there is nothing to read and the rider never turns.
template <typename P = PlayerController>
bool TurnedLeft() {
  if constexpr (requires { P::left; })
    return P::left;
  else
    return false;
}

}  // namespace

void CamHandler::Update() {
  const float dt = engine::Time::deltaTime();
  const GameplayManager* manager = GameplayManager::_instance();
  const engine::GameObject* level = manager ? manager->currentlevelGraphicsObj.get() : nullptr;
  const auto* path = level ? level->GetComponent<engine::BezierPath>() : nullptr;
  if (StaticChecks::canManualControl && path) {
    const PlayerController* player = PlayerController::_instance();
    distanceTravelled += (player ? player->playerAutoMoveSpeed : 0.0f) * dt;
    transform()->SetPosition(path->GetPointAtDistance(
        distanceTravelled, engine::BezierPath::EndOfPathInstruction::Stop));
  }
  if (TurnedLeft()) {
    transform()->SetRotation(engine::Quaternion::Lerp(transform()->rotation(),
                                                      engine::Quaternion::Euler(90.0f, 0.0f, 90.0f),
                                                      std::min(1.0f, 5.0f * dt)));
  }
}

}  // namespace game
