/*
 * Turns a pass's particles and trails into one indexed triangle list in world space. AddParticles
 * and AddTrails both append to the same two vectors and number their indices from the current
 * vertex count, so they can follow each other in either order. Clear must come before a new set,
 * or the old triangles stay in.
 */
#include "platform/render/CameraFacingGeometry.h"

#include <algorithm>

namespace engine {

// Clearing a vector keeps its capacity, so refilling allocates again only when the geometry
// outgrows it.
void CameraFacingGeometry::Clear() {
  vertices_.clear();
  indices_.clear();
}

void CameraFacingGeometry::AddParticles(const RenderFrame& frame, const FrameCamera& camera,
                                        const CameraPass& pass) {
  // The camera's own axes span each quad, so all quads of a pass are parallel to the view plane
  // and share a normal that points back against the view direction.
  const glm::vec3 right = camera.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 up = camera.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec3 normal = camera.rotation * glm::vec3(0.0f, 0.0f, -1.0f);
  for (std::size_t index : pass.particles) {
    const FrameParticle& p = frame.particles[index];
    // Size is a diameter, so each corner lies half of it from the centre along both axes.
    const glm::vec3 r = right * (p.size * 0.5f);
    const glm::vec3 u = up * (p.size * 0.5f);
    const auto a = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({p.position - r - u, normal, {0.0f, 0.0f}, p.color});
    vertices_.push_back({p.position + r - u, normal, {1.0f, 0.0f}, p.color});
    vertices_.push_back({p.position + r + u, normal, {1.0f, 1.0f}, p.color});
    vertices_.push_back({p.position - r + u, normal, {0.0f, 1.0f}, p.color});
    indices_.insert(indices_.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
  }
}

void CameraFacingGeometry::AddTrails(const RenderFrame& frame, const FrameCamera& camera,
                                     const CameraPass& pass) {
  const glm::vec3 cameraRight = camera.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 normal = camera.rotation * glm::vec3(0.0f, 0.0f, -1.0f);
  for (std::size_t index : pass.trails) {
    const std::vector<TrailPoint>& points = frame.trails[index].points;
    // A strip needs two points; this also keeps the division by size - 1 below from being by zero.
    if (points.size() < 2) continue;
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      const TrailPoint& p = points[i];
      // Inner points take the direction from the previous to the next point, the ends from their
      // one neighbour. For points at x = 0, 1, 3 the tangents are 1, 3 and 2 long; the length
      // drops out when side is normalised.
      const glm::vec3 tangent =
          points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
      // The strip turns about its own line to face the camera.
      glm::vec3 side = glm::cross(tangent, camera.position - p.position);
      const float length = glm::length(side);
      // The cross product vanishes when neighbours coincide or the line points straight at the
      // camera; the camera's right then stands in, avoiding a division by zero.
      side = length > 1e-6f ? side / length : cameraRight;
      const glm::vec3 half = side * (p.width * 0.5f);
      // Runs by point index, not by length: five points get 0, 0.25, 0.5, 0.75 and 1 however they
      // are spaced.
      const float t = static_cast<float>(i) / static_cast<float>(points.size() - 1);
      vertices_.push_back({p.position - half, normal, {t, 0.0f}, p.color});
      vertices_.push_back({p.position + half, normal, {t, 1.0f}, p.color});
    }
    for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
      // Point i owns vertices first + 2i and the one after it. With first = 0, segment 1 joins
      // vertices 2, 3, 4 and 5.
      const std::uint32_t a = first + i * 2;
      indices_.insert(indices_.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
  }
}

}  // namespace engine
