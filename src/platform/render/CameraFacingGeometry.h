#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/CameraPass.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Vertex.h"

namespace engine {

// The triangles of a pass's particles and trails, built on the CPU each frame because they
// turn to face the camera. Vertices are in world space.
class CameraFacingGeometry {
 public:
  void Clear();
  // One quad per particle, in the pass's order, with uvs across the quad for the round cut.
  void AddParticles(const RenderFrame& frame, const FrameCamera& camera, const CameraPass& pass);
  // One strip per trail; each point gets two vertices across its width, u running along.
  void AddTrails(const RenderFrame& frame, const FrameCamera& camera, const CameraPass& pass);

  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  bool Empty() const { return indices_.empty(); }

 private:
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine
