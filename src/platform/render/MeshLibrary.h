#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveType.h"

namespace engine {

// How finely a curved primitive is divided: Low is for objects small on the screen, Tiny for
// those only a few pixels across.
enum class MeshDetail { Full, Low, Tiny };

// Meshes by name for renderers: the built-in primitives ("cube", "sphere", "capsule",
// "cylinder", "cone", "plane", "quad", in any letter case), each built once and shared, and
// the meshes the game adds (props composed with MeshBuilder, the character rig's parts).
class MeshLibrary {
 public:
  // Null when no primitive and no added mesh has that name.
  std::shared_ptr<const Mesh> Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // False (and nothing changes) when the name is a primitive's or already taken, or the mesh
  // is null.
  bool Add(std::string name, std::shared_ptr<const Mesh> mesh);
  bool Remove(std::string_view name);
  // The added meshes, sorted (the primitives are always there).
  std::vector<std::string> Names() const;
  void Clear() { meshes_.clear(); }

  static std::optional<PrimitiveType> PrimitiveByName(std::string_view name);
  // The one shared mesh of a primitive at a level of detail (cubes and quads have one only).
  static std::shared_ptr<const Mesh> Primitive(PrimitiveType type,
                                               MeshDetail detail = MeshDetail::Full);
  // Which primitive a mesh is, when it is one of the shared full-detail primitive meshes.
  static std::optional<PrimitiveType> PrimitiveOf(const Mesh* mesh);

 private:
  std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes_;
};

struct Meshes {
  // The process-wide library; it starts (and is reset to) holding only the primitives.
  static MeshLibrary& Library();
};

}  // namespace engine
