#pragma once

#include <glm/glm.hpp>

namespace engine {

// Axis-aligned box around a mesh in its own space.
struct MeshBounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
  glm::vec3 Extents() const { return (max - min) * 0.5f; }
};

}  // namespace engine
