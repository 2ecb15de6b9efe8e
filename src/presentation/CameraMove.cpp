/*
 * Computes the rotation from absolute time instead of adding steps, so the frame rate cannot make
 * it drift.
 */
#include "presentation/CameraMove.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace game {

void CameraMove::Update() {
  const float t = engine::Time::time();
  const engine::Quaternion turn = engine::Quaternion::AngleAxis(30.0f * t, {0.0f, 1.0f, 0.0f});
  const engine::Quaternion tilt =
      engine::Quaternion::AngleAxis(80.0f * std::sin(0.37f * t), {1.0f, 0.0f, 0.0f});
  // The tilt applies first, then the turn about the vertical axis.
  transform()->SetLocalRotation(turn * tilt);
}

}  // namespace game
