#pragma once

#include <glm/glm.hpp>

namespace engine {

// One interleaved mesh vertex, uploaded as is to the GPU (48 bytes).
struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  // Multiplies the material colour; white when a mesh has no colours of its own.
  glm::vec4 color{1.0f};
};

}  // namespace engine
