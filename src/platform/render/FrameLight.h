#pragma once

#include <glm/glm.hpp>

namespace engine {

// A directional light of a frame.
struct FrameLight {
  glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels (the light's forward)
  glm::vec4 color{1.0f};
  float intensity = 1.0f;
  bool enabled = false;
};

}  // namespace engine
