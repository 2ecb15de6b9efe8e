#pragma once

#include <cmath>

#include <glm/glm.hpp>

// Small heading helpers shared by the navigation motions. Yaw is in degrees about +Y; 0 faces
// +Z and 90 faces +X.
namespace engine::heading {

// The same angle in [-180, 180).
inline float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees + 180.0f, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped - 180.0f;
}

// The yaw of a direction, from its horizontal part.
inline float YawOf(glm::vec3 direction) {
  return glm::degrees(std::atan2(direction.x, direction.z));
}

}  // namespace engine::heading
