#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>

namespace engine {

class Mesh;
class Material;

// One mesh to draw with one material. Items without a mesh are skipped; items without a
// material draw with the device's default white lit material.
struct DrawItem {
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Material> material;
  glm::mat4 model{1.0f};
  int layer = 0;  // 0-31, matched against the camera's culling mask
  // Drawn instead of the material's "_Color" (a renderer's own colour).
  std::optional<glm::vec4> color;
};

}  // namespace engine
