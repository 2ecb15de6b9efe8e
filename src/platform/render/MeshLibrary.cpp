/*
 * Resolves mesh names, trying the built-in primitives first and then the map of added meshes. The
 * primitives live in one process-wide table with three levels of detail, outside any library
 * object, so clearing a library does not touch them. Mesh identity is the pointer: the same table
 * that hands out a primitive also serves to recognise it later.
 */
#include "platform/render/MeshLibrary.h"

#include <array>
#include <cctype>

#include "platform/core/EngineService.h"
#include "platform/render/Primitives.h"

namespace engine {

namespace {

// The size of this list sizes the tables below, which are indexed by the enumerator's value. A new
// primitive must be listed here, and the values must stay below the list's size.
constexpr std::array kPrimitives = {
    PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
    PrimitiveType::Cone, PrimitiveType::Plane,  PrimitiveType::Quad};

// Compares without regard to case. The casts matter because std::tolower is undefined for negative
// char values other than EOF.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::optional<PrimitiveType> MeshLibrary::PrimitiveByName(std::string_view name) {
  for (PrimitiveType type : kPrimitives)
    if (SameLetters(name, Primitives::Name(type))) return type;
  return std::nullopt;
}

namespace {

// Half the segments of the full primitives: the facets stay under about a pixel for shapes
// the render system draws this way (see RenderSystem).
Mesh LowDetail(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Sphere:
      return Primitives::Sphere(12, 8);
    case PrimitiveType::Capsule:
      return Primitives::Capsule(12, 4);
    case PrimitiveType::Cylinder:
      return Primitives::Cylinder(12);
    case PrimitiveType::Cone:
      return Primitives::Cone(12);
    case PrimitiveType::Plane:
      // A plane is flat, so one division keeps its shape exactly.
      return Primitives::Plane(1);
    case PrimitiveType::Cube:
    case PrimitiveType::Quad:
      break;
  }
  return Primitives::Create(type);
}

// A third of the full segments, for shapes under about twenty pixels across (facets stay
// within a pixel of the round shape).
Mesh TinyDetail(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Sphere:
      return Primitives::Sphere(8, 6);
    case PrimitiveType::Capsule:
      return Primitives::Capsule(8, 2);
    case PrimitiveType::Cylinder:
      return Primitives::Cylinder(8);
    case PrimitiveType::Cone:
      return Primitives::Cone(8);
    default:
      return LowDetail(type);
  }
}

// One slot per primitive in each array; slots of different levels may point to the same mesh.
struct PrimitiveMeshes {
  std::array<std::shared_ptr<const Mesh>, kPrimitives.size()> full;
  std::array<std::shared_ptr<const Mesh>, kPrimitives.size()> low;
  std::array<std::shared_ptr<const Mesh>, kPrimitives.size()> tiny;
};

// Built once for the whole process: the meshes never change, and sharing them lets the GPU
// cache upload each only once.
const PrimitiveMeshes& SharedPrimitives() {
  // The first caller builds the whole table; C++ makes other threads wait until this static is
  // initialised.
  static const PrimitiveMeshes meshes = [] {
    PrimitiveMeshes out;
    for (PrimitiveType type : kPrimitives) {
      const auto index = static_cast<std::size_t>(type);
      out.full[index] = std::make_shared<const Mesh>(Primitives::Create(type));
      // These have no coarser form, so all three levels share one mesh, and with it one id.
      const bool single = type == PrimitiveType::Cube || type == PrimitiveType::Quad;
      out.low[index] = single ? out.full[index] : std::make_shared<const Mesh>(LowDetail(type));
      // A plane's low form is already its simplest, so it serves as the tiny one too.
      out.tiny[index] = single || type == PrimitiveType::Plane
                            ? out.low[index]
                            : std::make_shared<const Mesh>(TinyDetail(type));
    }
    return out;
  }();
  return meshes;
}

}  // namespace

std::shared_ptr<const Mesh> MeshLibrary::Primitive(PrimitiveType type, MeshDetail detail) {
  const PrimitiveMeshes& meshes = SharedPrimitives();
  const auto index = static_cast<std::size_t>(type);
  switch (detail) {
    case MeshDetail::Low:
      return meshes.low[index];
    case MeshDetail::Tiny:
      return meshes.tiny[index];
    case MeshDetail::Full:
      break;
  }
  return meshes.full[index];
}

// Compares addresses with the full-detail meshes only: a copy of a cube, or the low sphere, is not
// recognised.
std::optional<PrimitiveType> MeshLibrary::PrimitiveOf(const Mesh* mesh) {
  if (!mesh) return std::nullopt;
  const PrimitiveMeshes& meshes = SharedPrimitives();
  for (PrimitiveType type : kPrimitives)
    if (meshes.full[static_cast<std::size_t>(type)].get() == mesh) return type;
  return std::nullopt;
}

std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name) const {
  // Primitive names win here, and Add refuses them, so an added mesh can't be hidden behind one.
  if (auto type = PrimitiveByName(name)) return Primitive(*type);
  auto it = meshes_.find(name);
  return it == meshes_.end() ? nullptr : it->second;
}

bool MeshLibrary::Add(std::string name, std::shared_ptr<const Mesh> mesh) {
  // Primitive names are refused in any letter case, but added names are compared exactly: "Lamp"
  // and "lamp" can both be added, "CUBE" can't.
  if (!mesh || PrimitiveByName(name) || meshes_.count(name)) return false;
  meshes_.emplace(std::move(name), std::move(mesh));
  return true;
}

// Drops only the library's reference; a renderer that holds the mesh keeps it alive. A primitive's
// name gives false, since primitives are not in the map.
bool MeshLibrary::Remove(std::string_view name) {
  auto it = meshes_.find(name);
  if (it == meshes_.end()) return false;
  meshes_.erase(it);
  return true;
}

std::vector<std::string> MeshLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(meshes_.size());
  // The map iterates in key order, which is what sorts the result.
  for (const auto& entry : meshes_) names.push_back(entry.first);
  return names;
}

MeshLibrary& Meshes::Library() {
  return EngineService<MeshLibrary>();
}

}  // namespace engine
