#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// What one camera draws this frame, in drawing order. Indices point into the RenderFrame.
struct CameraPass {
  std::size_t cameraIndex = 0;
  glm::ivec4 pixelRect{0};  // x, y, width, height in target pixels
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  bool drawsSky = false;
  std::vector<std::size_t> opaque;       // nearest first
  std::vector<std::size_t> transparent;  // farthest first
  std::vector<std::size_t> trails;       // as submitted
  std::vector<std::size_t> particles;    // farthest first
  std::size_t culled = 0;                // items outside the view
};

}  // namespace engine
