/*
 * Tints a finished mesh: each vertex's local position becomes a fraction of the effect bounds,
 * which picks the colour multiplied into it.
 */
#include "platform/ui/CornerGradient.h"

#include "platform/math/Mathf.h"

namespace engine {

Color CornerGradient::ColorAt(Vector2 t) const {
  const float u = Mathf::Clamp01(t.x), v = Mathf::Clamp01(t.y);
  const Color bottom = Color::Lerp(bottomLeft, bottomRight, u);
  const Color top = Color::Lerp(topLeft, topRight, u);
  return Color::Lerp(bottom, top, v);
}

void CornerGradient::ModifyMesh(UiMesh& mesh, const UiMeshInfo& info, const UiSpace&) const {
  const Rect& b = info.effectBounds;
  for (UiVertex& v : mesh.vertices) {
    // A flat axis counts as 0 (left or bottom), which avoids dividing by zero.
    const Vector2 t{b.width != 0.0f ? (v.local.x - b.xMin()) / b.width : 0.0f,
                    b.height != 0.0f ? (v.local.y - b.yMin()) / b.height : 0.0f};
    v.color = Modulate(v.color, ColorAt(t));
  }
}

}  // namespace engine
