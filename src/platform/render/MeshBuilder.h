#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveType.h"

namespace engine {

// Composes props out of primitives and other meshes into one mesh, each part placed by a
// transform and tinted by a colour (multiplied into the part's vertex colours).
class MeshBuilder {
 public:
  // Translation * rotation * scale, the usual way to place a part.
  static glm::mat4 Trs(const glm::vec3& position, const glm::quat& rotation = {1, 0, 0, 0},
                       const glm::vec3& scale = glm::vec3(1.0f));

  MeshBuilder& Add(const Mesh& mesh, const glm::mat4& transform = glm::mat4(1.0f),
                   const glm::vec4& color = glm::vec4(1.0f));
  MeshBuilder& Add(PrimitiveType type, const glm::mat4& transform,
                   const glm::vec4& color = glm::vec4(1.0f));
  MeshBuilder& AddBox(const glm::mat4& transform, const glm::vec4& color = glm::vec4(1.0f));
  MeshBuilder& AddSphere(const glm::mat4& transform, const glm::vec4& color = glm::vec4(1.0f));
  MeshBuilder& AddCapsule(const glm::mat4& transform, const glm::vec4& color = glm::vec4(1.0f));
  MeshBuilder& AddCylinder(const glm::mat4& transform, const glm::vec4& color = glm::vec4(1.0f));
  MeshBuilder& AddCone(const glm::mat4& transform, const glm::vec4& color = glm::vec4(1.0f));
  MeshBuilder& AddQuad(const glm::mat4& transform, const glm::vec4& color = glm::vec4(1.0f));

  std::size_t VertexCount() const { return vertices_.size(); }
  Mesh Build(std::string name) const;
  void Clear();

 private:
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine
