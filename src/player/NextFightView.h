#pragma once

#include <optional>

#include "platform/math/Vector3.h"

namespace game {

// Seconds the view takes to turn to the next fight on arriving at a checkpoint.
inline constexpr float kFaceNextFightSeconds = 0.4f;

// The middle of the next enemy group still standing (the first of the level's groups in walking
// order with an enemy left), at body height; nothing when no group stands.
std::optional<engine::Vector3> NextFightCentre();

// Turns the orbit view, eased over kFaceNextFightSeconds, to the next fight, unless the finger
// is down (the player is aiming already).
void FaceNextFight();

}  // namespace game
