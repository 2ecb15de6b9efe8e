/*
 * Puts four recoloured copies of the mesh behind the original. The offsets go through the space's
 * axes, so they turn and scale with the element.
 */
#include "platform/ui/Outline.h"

#include <algorithm>

namespace engine {

void Outline::ModifyMesh(UiMesh& mesh, const UiMeshInfo&, const UiSpace& space) const {
  const size_t vertexCount = mesh.vertices.size();
  const size_t indexCount = mesh.indices.size();
  if (indexCount == 0) return;
  const Vector2 dx = space.ex * effectDistance.x;
  const Vector2 dy = space.ey * effectDistance.y;
  // The four diagonals: a distance of (1, -1) gives (1, -1), (1, 1), (-1, -1) and (-1, 1).
  const Vector2 offsets[4] = {dx + dy, dx - dy, dy - dx, -dx - dy};
  for (const Vector2& offset : offsets) {
    const size_t firstVertex = mesh.vertices.size();
    // The ranges stay those of the original, so copies are not copied again.
    mesh.AppendCopy(0, vertexCount, 0, indexCount, offset);
    for (size_t i = firstVertex; i < mesh.vertices.size(); ++i) {
      Color& c = mesh.vertices[i].color;
      c = {effectColor.r, effectColor.g, effectColor.b,
           useGraphicAlpha ? effectColor.a * c.a : effectColor.a};
    }
  }
  // Copies first, so the graphic itself is drawn on top.
  std::rotate(mesh.indices.begin(), mesh.indices.begin() + static_cast<long>(indexCount),
              mesh.indices.end());
}

}  // namespace engine
