#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Items drawn in one go: `count` entries of a pass's list from `first`, all of one mesh and of
// materials that differ in "_Color" at most (each item keeps its own colour and matrix).
struct DrawBatch {
  std::size_t first = 0;
  std::size_t count = 0;
};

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
  // The opaque items grouped by mesh and look: batches in the order of their nearest item,
  // nearest first within a batch. Opaque items cover each other by depth, so the order
  // between batches does not change the picture.
  std::vector<std::size_t> opaqueByBatch;
  std::vector<DrawBatch> opaqueBatches;  // into opaqueByBatch
  // Runs of neighbours in `transparent` that batch: blending keeps the farthest-first order.
  std::vector<DrawBatch> transparentBatches;
  std::size_t culled = 0;  // items outside the view
};

}  // namespace engine
