#pragma once

#include <glm/glm.hpp>

namespace engine {

// Linear fog by distance from the camera: none before start, full fog colour from end on.
struct FrameFog {
  bool enabled = false;
  float start = 0.0f;
  float end = 300.0f;
  glm::vec4 color{0.5f, 0.5f, 0.5f, 1.0f};
};

}  // namespace engine
