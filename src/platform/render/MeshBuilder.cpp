/*
 * Merges transformed copies of meshes into one vertex and one index list. Every Add overload and
 * shape helper ends in the Add that takes a mesh, which bakes transform and colour into the
 * vertices. Build copies the lists into a Mesh, so a builder can go on growing or be cleared for
 * the next one.
 */
#include "platform/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Primitives.h"

namespace engine {

glm::mat4 MeshBuilder::Trs(const glm::vec3& position, const glm::quat& rotation,
                           const glm::vec3& scale) {
  // The rightmost factor acts first: with scale 2, a quarter turn about z and position (5, 0, 0),
  // the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0), then (5, 2, 0).
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
         glm::scale(glm::mat4(1.0f), scale);
}

MeshBuilder& MeshBuilder::Add(const Mesh& mesh, const glm::mat4& transform,
                              const glm::vec4& color) {
  // Taken before any vertex is appended; with 24 vertices held, the part's index 2 becomes 26.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  // The inverse transpose keeps normals perpendicular under uneven scale, where the plain matrix
  // would tilt them.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (const Vertex& v : mesh.Vertices()) {
    Vertex out = v;
    out.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
    const glm::vec3 n = normalMatrix * v.normal;
    // A zero-length result has no direction to normalise, so the part's own normal stays.
    out.normal = glm::length(n) > 0.0f ? glm::normalize(n) : v.normal;
    out.color = v.color * color;
    vertices_.push_back(out);
  }
  // A mirroring transform turns the triangles inside out; swap two corners to keep them facing out.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  const auto& indices = mesh.Indices();
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    indices_.push_back(base + indices[i]);
    indices_.push_back(base + indices[mirrored ? i + 2 : i + 1]);
    indices_.push_back(base + indices[mirrored ? i + 1 : i + 2]);
  }
  return *this;
}

MeshBuilder& MeshBuilder::Add(PrimitiveType type, const glm::mat4& transform,
                              const glm::vec4& color) {
  return Add(Primitives::Create(type), transform, color);
}

MeshBuilder& MeshBuilder::AddBox(const glm::mat4& transform, const glm::vec4& color) {
  return Add(PrimitiveType::Cube, transform, color);
}

MeshBuilder& MeshBuilder::AddSphere(const glm::mat4& transform, const glm::vec4& color) {
  return Add(PrimitiveType::Sphere, transform, color);
}

MeshBuilder& MeshBuilder::AddCapsule(const glm::mat4& transform, const glm::vec4& color) {
  return Add(PrimitiveType::Capsule, transform, color);
}

MeshBuilder& MeshBuilder::AddCylinder(const glm::mat4& transform, const glm::vec4& color) {
  return Add(PrimitiveType::Cylinder, transform, color);
}

MeshBuilder& MeshBuilder::AddCone(const glm::mat4& transform, const glm::vec4& color) {
  return Add(PrimitiveType::Cone, transform, color);
}

MeshBuilder& MeshBuilder::AddQuad(const glm::mat4& transform, const glm::vec4& color) {
  return Add(PrimitiveType::Quad, transform, color);
}

Mesh MeshBuilder::Build(std::string name) const {
  Mesh mesh(std::move(name));
  // SetGeometry checks the merged indices again and throws if one is out of range.
  mesh.SetGeometry(vertices_, indices_);
  return mesh;
}

void MeshBuilder::Clear() {
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine
