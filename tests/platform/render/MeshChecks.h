#pragma once

#include <cstddef>

#include "platform/render/Mesh.h"

namespace render_test {

// Triangles whose face (cross(b - a, c - a)) points against one of their vertex normals.
std::size_t CountTrianglesFacingAwayFromNormals(const engine::Mesh& mesh);
std::size_t CountDegenerateTriangles(const engine::Mesh& mesh);
// The volume enclosed by the mesh, positive when its triangles are wound outwards.
float SignedVolume(const engine::Mesh& mesh);

}  // namespace render_test
