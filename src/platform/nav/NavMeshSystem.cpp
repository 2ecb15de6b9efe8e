/*
 * Keeps baked navigation meshes by scene and rebuilds them on demand. MeshFor is the lazy path: it
 * calls Bake when the scene has no entry or Invalidate has marked it stale, and otherwise hands
 * out the stored mesh. The next bake or SceneUnloading destroys that mesh, so a pointer from
 * MeshFor must not be kept past either.
 */
#include "platform/nav/NavMeshSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshShape.h"

namespace engine {

NavMeshSystem& NavMeshSystem::Of(Engine& engine) {
  if (NavMeshSystem* system = Find(engine)) return *system;
  return *engine.AddSystem(std::make_unique<NavMeshSystem>());
}

NavMeshSystem* NavMeshSystem::Find(Engine& engine) {
  return engine.GetSystem<NavMeshSystem>();
}

bool NavMeshSystem::Bake(Scene& scene) {
  Entry& entry = meshes_[&scene];
  entry.stale = false;
  // One counter serves all scenes, so a number is not used again even after a scene's entry has
  // been erased.
  entry.generation = ++bakes_;
  entry.mesh = std::make_unique<NavMesh>(settings);
  NavMesh& mesh = *entry.mesh;
  // A shape the mesh refuses is logged by the mesh; the others still bake.
  for (GameObject* root : scene.GetRootGameObjects()) {
    for (const NavMeshShape* shape : root->GetComponentsInChildren<NavMeshShape>())
      if (shape->enabled()) shape->AddTo(mesh);
  }
  if (mesh.Bake()) return true;
  Log::Write("navigation: scene \"" + scene.name() + "\" has no navigation mesh: " + mesh.Error());
  return false;
}

const NavMesh* NavMeshSystem::MeshFor(Scene& scene) {
  auto it = meshes_.find(&scene);
  if (it == meshes_.end() || it->second.stale) {
    Bake(scene);
    it = meshes_.find(&scene);
  }
  const NavMesh* mesh = it->second.mesh.get();
  // A failed bake leaves its unbaked mesh in the entry, with stale already cleared; callers see it
  // as null.
  return mesh && mesh->IsBaked() ? mesh : nullptr;
}

void NavMeshSystem::Invalidate(const Scene& scene) {
  if (auto it = meshes_.find(&scene); it != meshes_.end()) it->second.stale = true;
}

std::uint64_t NavMeshSystem::Generation(const Scene& scene) const {
  auto it = meshes_.find(&scene);
  return it == meshes_.end() ? 0 : it->second.generation;
}

void NavMeshSystem::SceneUnloading(Scene& scene) {
  meshes_.erase(&scene);
}

}  // namespace engine
