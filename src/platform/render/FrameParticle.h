#pragma once

#include <glm/glm.hpp>

namespace engine {

// One particle, drawn as a soft round camera-facing quad, alpha blended.
struct FrameParticle {
  glm::vec3 position{0.0f};
  float size = 1.0f;  // diameter, metres
  glm::vec4 color{1.0f};
  int layer = 0;
};

}  // namespace engine
