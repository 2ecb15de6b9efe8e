#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/CameraPass.h"
#include "platform/render/RenderFrame.h"

namespace engine {

// The bookkeeping every graphics device shares: which cameras draw, in which order, and what
// each of them draws in which order.
struct FramePlan {
  glm::ivec2 targetSize{0};
  std::vector<CameraPass> passes;  // lowest camera depth first
  std::size_t skippedItems = 0;    // draw items without a mesh

  std::size_t DrawnItemCount() const;
  std::size_t DrawnParticleCount() const;
  std::size_t BatchCount() const;  // draw calls for the items of every pass

  // Enabled cameras with a non-empty rect, stably sorted by depth. Each keeps the items of
  // its culling mask whose bounds touch its view; opaque items nearest first, transparent
  // items and particles farthest first.
  static FramePlan Build(const RenderFrame& frame, glm::ivec2 targetSize);
};

}  // namespace engine
