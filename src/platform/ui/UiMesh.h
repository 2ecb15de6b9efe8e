#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace engine {

class Transform;
struct UiTexture;

// Where an element's local units land on the screen: pixel = origin + ex * x + ey * y, in
// pixels with the origin at the bottom left.
struct UiSpace {
  Vector2 origin;
  Vector2 ex{1.0f, 0.0f};
  Vector2 ey{0.0f, 1.0f};

  static UiSpace Of(const Transform& transform);
  Vector2 ToPixel(Vector2 local) const { return origin + ex * local.x + ey * local.y; }
  Vector2 ToLocal(Vector2 pixel) const;
  // Pixels per local unit, measured along the element's vertical axis.
  float PixelsPerUnit() const { return ey.magnitude(); }
  // False when the element is flattened to a line or a point (nothing to draw or hit).
  bool Invertible() const;
};

struct UiVertex {
  Vector2 position;  // pixels, origin bottom left
  Vector2 local;     // the element's local units
  Vector2 uv;
  Color color;
};

// The triangles one element draws, with one texture.
struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  const UiTexture* texture = nullptr;

  void Clear() {
    vertices.clear();
    indices.clear();
    texture = nullptr;
  }
  bool Empty() const { return indices.empty(); }
  // The bounds of the vertices in local units.
  Rect LocalBounds() const;
  // Multiplies every vertex colour by `c`.
  void Tint(const Color& c);
  // Appends a copy of the vertices [first, first + count) and their triangles (indices that
  // refer to them), moved by `pixelOffset`.
  void AppendCopy(size_t firstVertex, size_t vertexCount, size_t firstIndex, size_t indexCount,
                  Vector2 pixelOffset);
};

// Channel by channel product, as a tint applies.
inline Color Modulate(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine
