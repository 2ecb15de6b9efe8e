#pragma once

#include <glm/glm.hpp>

namespace engine {

struct TrailPoint {
  glm::vec3 position{0.0f};
  float width = 0.1f;  // metres, across the strip
  glm::vec4 color{1.0f};
};

}  // namespace engine
