#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/EngineSystem.h"
#include "platform/nav/NavMesh.h"

namespace engine {

class Engine;
class Scene;

// One navigation mesh per scene, baked from the scene's active NavMeshSurface and
// NavMeshObstacle components: on an explicit Bake, or the first time an agent needs the mesh,
// and again on the next need after a surface or obstacle was enabled or disabled. Moving a
// surface or an obstacle takes effect at the next bake. A scene's mesh goes with the scene.
class NavMeshSystem : public EngineSystem {
 public:
  // The engine's navigation system, added the first time it is asked for. Call it at set-up or
  // from a component's Start, Update or LateUpdate (never from inside another system's callback).
  static NavMeshSystem& Of(Engine& engine);
  // The engine's navigation system if it has one.
  static NavMeshSystem* Find(Engine& engine);

  // Applies to the next bake.
  NavMeshSettings settings;

  // Bakes the scene's mesh now, replacing the earlier one. On failure the log says why and the
  // scene has no mesh until the next bake.
  bool Bake(Scene& scene);
  // The scene's mesh, baked if it is due; null when the scene has nothing walkable or the bake
  // failed (a failed bake is not retried until the scene's surfaces or obstacles change).
  const NavMesh* MeshFor(Scene& scene);
  // The next MeshFor of the scene bakes again; a scene never baked is left alone.
  void Invalidate(const Scene& scene);
  // Changes with every bake of the scene (polygons of an earlier bake mean nothing in a later
  // one); 0 before the first.
  std::uint64_t Generation(const Scene& scene) const;

  void SceneUnloading(Scene& scene) override;

 private:
  struct Entry {
    std::unique_ptr<NavMesh> mesh;
    bool stale = false;
    std::uint64_t generation = 0;
  };
  std::uint64_t bakes_ = 0;
  std::unordered_map<const Scene*, Entry> meshes_;
};

}  // namespace engine
