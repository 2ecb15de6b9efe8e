/*
 * Turns box components into triangles for a NavMesh and invalidates the scene's mesh when a shape
 * is enabled or disabled. Both AddTo methods build their vertices through Corner, which yields
 * world-space points. A surface contributes only its top face as floor, an obstacle its whole
 * closed box.
 */
#include "platform/nav/NavMeshShape.h"

#include <array>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/GlmConvert.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavMeshSystem.h"

namespace engine {
namespace {

// Does nothing when the engine, the scene or the navigation system is absent, since there is then
// no mesh to mark as outdated.
void ShapesChanged(const Component& shape) {
  Engine* engine = Engine::Current();
  Scene* scene = shape.gameObject() ? shape.gameObject()->scene() : nullptr;
  if (!engine || !scene) return;
  if (NavMeshSystem* system = NavMeshSystem::Find(*engine)) system->Invalidate(*scene);
}

}  // namespace

void NavMeshShape::OnEnable() {
  ShapesChanged(*this);
}

void NavMeshShape::OnDisable() {
  ShapesChanged(*this);
}

// Each sign picks a side of the box: with center.x 1 and size.x 4, sx = -1 gives -1 and sx = 1
// gives 3, before the transform is applied.
Vector3 NavMeshShape::Corner(float sx, float sy, float sz) const {
  return transform()->TransformPoint({center.x + sx * 0.5f * size.x, center.y + sy * 0.5f * size.y,
                                      center.z + sz * 0.5f * size.z});
}

bool NavMeshSurface::AddTo(NavMesh& mesh) const {
  const std::array<glm::vec3, 4> vertices = {ToGlm(Corner(-1, 1, -1)), ToGlm(Corner(-1, 1, 1)),
                                             ToGlm(Corner(1, 1, 1)), ToGlm(Corner(1, 1, -1))};
  static constexpr std::array<std::uint32_t, 6> kIndices = {0, 1, 2, 0, 2, 3};
  return mesh.AddWalkable(vertices, kIndices);
}

bool NavMeshObstacle::AddTo(NavMesh& mesh) const {
  std::array<glm::vec3, 8> vertices;
  // Bits 0, 1 and 2 of i choose the x, y and z side, so vertex 5 (binary 101) is at +x, -y, +z.
  // The index table depends on this numbering.
  for (size_t i = 0; i < vertices.size(); ++i)
    vertices[i] =
        ToGlm(Corner((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f));
  // Two triangles per face, over the corners numbered by their x, y and z bits.
  static constexpr std::array<std::uint32_t, 36> kIndices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5,
                                                             0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6,
                                                             0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  return mesh.AddObstacle(vertices, kIndices);
}

}  // namespace engine
