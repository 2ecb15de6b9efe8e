/*
 * Keeps one vertex array, vertex buffer and index buffer per mesh id and refills them when they no
 * longer match the mesh. Get compares the stored revision and owner with the mesh, uploads on a
 * mismatch and returns the entry to draw from. Entries refer to their mesh weakly, so the cache
 * does not prolong its life; Collect frees the GL objects of expired meshes and the destructor
 * frees the rest.
 */
#include "platform/render/GlMeshCache.h"

#include <cstddef>

namespace engine {

namespace {

// Compares ownership, not addresses, so an entry left by a destroyed mesh does not match a new
// mesh with the same id and revision.
bool SameOwner(const std::weak_ptr<const Mesh>& owner, const std::shared_ptr<const Mesh>& mesh) {
  return !owner.owner_before(mesh) && !mesh.owner_before(owner);
}

}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [id, entry] : entries_) Release(entry);
}

void GlMeshCache::DescribeVertexLayout() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, color)));
}

const GlMeshCache::Entry& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  Entry& entry = entries_[mesh->Id()];
  if (entry.vertexArray != 0 && entry.revision == mesh->Revision() &&
      SameOwner(entry.owner, mesh)) {
    return entry;
  }
  if (entry.vertexArray == 0) {
    glGenVertexArrays(1, &entry.vertexArray);
    glGenBuffers(1, &entry.vertexBuffer);
    glGenBuffers(1, &entry.indexBuffer);
  }
  // Bound before the buffers because the vertex array records the index buffer binding and the
  // source buffer of each attribute.
  glBindVertexArray(entry.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(Vertex)),
               mesh->Vertices().data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)),
               mesh->Indices().data(), GL_STATIC_DRAW);
  DescribeVertexLayout();
  // Unbound so that a later index buffer binding cannot alter this vertex array.
  glBindVertexArray(0);
  entry.indexCount = static_cast<GLsizei>(mesh->Indices().size());
  entry.revision = mesh->Revision();
  entry.owner = mesh;
  return entry;
}

void GlMeshCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      Release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlMeshCache::Release(Entry& entry) {
  glDeleteVertexArrays(1, &entry.vertexArray);
  glDeleteBuffers(1, &entry.vertexBuffer);
  glDeleteBuffers(1, &entry.indexBuffer);
  entry = {};
}

}  // namespace engine
