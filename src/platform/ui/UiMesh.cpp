/*
 * Converts between an element's local units and screen pixels, and edits whole meshes in place.
 * UiSpace::Of reduces a transform to an origin and two axis vectors, which ToLocal later inverts.
 */
#include "platform/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace engine {

// Differences from the transformed origin cancel the translation and leave rotation and scale; z
// is dropped. At scale 2, ex is (2, 0).
UiSpace UiSpace::Of(const Transform& transform) {
  const Vector3 o = transform.TransformPoint({0, 0, 0});
  const Vector3 x = transform.TransformPoint({1, 0, 0});
  const Vector3 y = transform.TransformPoint({0, 1, 0});
  UiSpace space;
  space.origin = {o.x, o.y};
  space.ex = {x.x - o.x, x.y - o.y};
  space.ey = {y.x - o.x, y.y - o.y};
  return space;
}

bool UiSpace::Invertible() const {
  return std::fabs(ex.x * ey.y - ex.y * ey.x) > 1e-12f;
}

// Solves the two equations by Cramer's rule. A flattened space yields (0, 0), so test Invertible
// first.
Vector2 UiSpace::ToLocal(Vector2 pixel) const {
  const float det = ex.x * ey.y - ex.y * ey.x;
  if (std::fabs(det) <= 1e-12f) return {};
  const Vector2 d = pixel - origin;
  return {(d.x * ey.y - d.y * ey.x) / det, (ex.x * d.y - ex.y * d.x) / det};
}

Rect UiMesh::LocalBounds() const {
  if (vertices.empty()) return {};
  Vector2 lo = vertices.front().local, hi = lo;
  for (const UiVertex& v : vertices) {
    lo = {std::min(lo.x, v.local.x), std::min(lo.y, v.local.y)};
    hi = {std::max(hi.x, v.local.x), std::max(hi.y, v.local.y)};
  }
  return Rect::MinMax(lo, hi);
}

void UiMesh::Tint(const Color& c) {
  for (UiVertex& v : vertices) v.color = Modulate(v.color, c);
}

// The source indices must stay within the copied vertices. With firstVertex 4 and 12 vertices
// present, index 5 becomes 12 + (5 - 4) = 13. Local positions are unchanged.
void UiMesh::AppendCopy(size_t firstVertex, size_t vertexCount, size_t firstIndex,
                        size_t indexCount, Vector2 pixelOffset) {
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.reserve(vertices.size() + vertexCount);
  for (size_t i = 0; i < vertexCount; ++i) {
    UiVertex v = vertices[firstVertex + i];
    v.position += pixelOffset;
    vertices.push_back(v);
  }
  indices.reserve(indices.size() + indexCount);
  for (size_t i = 0; i < indexCount; ++i)
    indices.push_back(base + (indices[firstIndex + i] - static_cast<uint32_t>(firstVertex)));
}

}  // namespace engine
