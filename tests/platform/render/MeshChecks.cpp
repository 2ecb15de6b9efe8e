/*
 * Measures meshes by walking their index list in threes and working on the corners of each
 * triangle.
 */
#include "MeshChecks.h"

#include <glm/glm.hpp>

namespace render_test {

namespace {

// The bound t + 2 < size skips an incomplete last triple and visits nothing in an empty mesh.
template <typename Visit>
void ForEachTriangle(const engine::Mesh& mesh, Visit visit) {
  const auto& v = mesh.Vertices();
  const auto& i = mesh.Indices();
  for (std::size_t t = 0; t + 2 < i.size(); t += 3) visit(v[i[t]], v[i[t + 1]], v[i[t + 2]]);
}

// Left unnormalised: the length is twice the triangle's area.
glm::vec3 FaceNormal(const engine::Vertex& a, const engine::Vertex& b, const engine::Vertex& c) {
  return glm::cross(b.position - a.position, c.position - a.position);
}

}  // namespace

std::size_t CountTrianglesFacingAwayFromNormals(const engine::Mesh& mesh) {
  std::size_t count = 0;
  ForEachTriangle(mesh, [&](const auto& a, const auto& b, const auto& c) {
    const glm::vec3 face = FaceNormal(a, b, c);
    // A zero dot product counts too, so triangles without area are included.
    if (glm::dot(face, a.normal) <= 0.0f || glm::dot(face, b.normal) <= 0.0f ||
        glm::dot(face, c.normal) <= 0.0f) {
      ++count;
    }
  });
  return count;
}

std::size_t CountDegenerateTriangles(const engine::Mesh& mesh) {
  std::size_t count = 0;
  ForEachTriangle(mesh, [&](const auto& a, const auto& b, const auto& c) {
    if (glm::length(FaceNormal(a, b, c)) < 1e-9f) ++count;
  });
  return count;
}

float SignedVolume(const engine::Mesh& mesh) {
  float volume = 0.0f;
  ForEachTriangle(mesh, [&](const auto& a, const auto& b, const auto& c) {
    // Signed volume of the tetrahedron to the origin; in a closed mesh the parts outside the
    // surface cancel.
    volume += glm::dot(a.position, glm::cross(b.position, c.position)) / 6.0f;
  });
  return volume;
}

}  // namespace render_test
