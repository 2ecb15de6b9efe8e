#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/MeshBounds.h"
#include "platform/render/Vertex.h"

namespace engine {

// Indexed triangle geometry. Front faces: for a triangle (a, b, c), cross(b - a, c - a) points
// out of the surface. Each mesh has an id unique in the process and a revision that changes
// with its geometry, so a GPU cache knows when to upload it again.
class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string name);
  Mesh(const Mesh& other);
  Mesh(Mesh&& other) noexcept;
  Mesh& operator=(const Mesh& other);
  Mesh& operator=(Mesh&& other) noexcept;
  ~Mesh() = default;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Throws std::invalid_argument, naming the mesh, when the index count is not a multiple of
  // three or an index is past the vertices; the mesh keeps its old geometry then.
  void SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  std::size_t TriangleCount() const { return indices_.size() / 3; }
  bool Empty() const { return indices_.empty(); }
  const MeshBounds& Bounds() const { return bounds_; }

  std::uint64_t Id() const { return id_; }
  std::uint64_t Revision() const { return revision_; }

 private:
  std::string name_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  MeshBounds bounds_;
  std::uint64_t id_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
