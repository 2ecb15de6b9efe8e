/*
 * Gives each mesh an identity and a version that a GPU cache can key on. Constructors and moves
 * settle who owns an id, while the assignments and SetGeometry keep the target's id and raise its
 * revision. SetGeometry checks its input before touching the mesh, then stores the box and the
 * buffers together.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

// Ids only grow and never repeat, so there is no app-start state to reset.
std::uint64_t NextMeshId() {
  static std::atomic<std::uint64_t> next{1};
  // Relaxed order is enough: only the uniqueness of the number matters, and no other data is
  // published with it.
  return next.fetch_add(1, std::memory_order_relaxed);
}

MeshBounds ComputeBounds(const std::vector<Vertex>& vertices) {
  if (vertices.empty()) return {};
  // Starting from the first vertex, not from zero, keeps the origin out of the box: x values 2 to
  // 5 give min 2, not 0.
  MeshBounds bounds{vertices.front().position, vertices.front().position};
  for (const Vertex& v : vertices) {
    bounds.min = glm::min(bounds.min, v.position);
    bounds.max = glm::max(bounds.max, v.position);
  }
  return bounds;
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(NextMeshId()) {}

// The copy is a separate mesh, so it takes a new id and its revision starts again at 0.
Mesh::Mesh(const Mesh& other)
    : name_(other.name_),
      vertices_(other.vertices_),
      indices_(other.indices_),
      bounds_(other.bounds_),
      id_(NextMeshId()) {}

// Id and revision travel with the buffers, so whatever was cached for them still matches.
Mesh::Mesh(Mesh&& other) noexcept
    : name_(std::move(other.name_)),
      vertices_(std::move(other.vertices_)),
      indices_(std::move(other.indices_)),
      bounds_(other.bounds_),
      id_(other.id_),
      revision_(other.revision_) {
  // The emptied source is a different mesh from now on.
  other.id_ = NextMeshId();
  other.revision_ = 0;
  other.bounds_ = {};
}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this != &other) {
    name_ = other.name_;
    vertices_ = other.vertices_;
    indices_ = other.indices_;
    bounds_ = other.bounds_;
    ++revision_;
  }
  return *this;
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
  if (this != &other) {
    name_ = std::move(other.name_);
    vertices_ = std::move(other.vertices_);
    indices_ = std::move(other.indices_);
    bounds_ = other.bounds_;
    // The target keeps its own id, so the raised revision alone tells that its geometry was
    // replaced.
    ++revision_;
    other.vertices_.clear();
    other.indices_.clear();
    other.bounds_ = {};
    ++other.revision_;
  }
  return *this;
}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
  if (indices.size() % 3 != 0) {
    throw std::invalid_argument("Mesh '" + name_ + "': " + std::to_string(indices.size()) +
                                " indices is not a whole number of triangles");
  }
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= vertices.size()) {
      throw std::invalid_argument("Mesh '" + name_ + "': index " + std::to_string(i) + " (" +
                                  std::to_string(indices[i]) + ") is past the " +
                                  std::to_string(vertices.size()) + " vertices");
    }
  }
  // Must come before the move below, which takes the vertices away.
  bounds_ = ComputeBounds(vertices);
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ++revision_;
}

}  // namespace engine
