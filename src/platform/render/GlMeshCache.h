#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/GlHeaders.h"

#include "platform/render/Mesh.h"

namespace engine {

// GPU copies of meshes, uploaded on first use and again when a mesh's revision changes;
// copies of meshes that no longer exist are freed by Collect. Needs the GL context current.
class GlMeshCache {
 public:
  struct Entry {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    std::uint64_t revision = 0;
    std::weak_ptr<const Mesh> owner;
  };

  GlMeshCache() = default;
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;
  ~GlMeshCache();

  const Entry& Get(const std::shared_ptr<const Mesh>& mesh);
  void Collect();
  std::size_t Size() const { return entries_.size(); }

  // The vertex layout of Vertex on the bound array and buffer (attributes 0-3).
  static void DescribeVertexLayout();

 private:
  static void Release(Entry& entry);
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine
