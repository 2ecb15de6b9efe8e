/*
 * Stores a scene's name, build index and owned root objects, and hands out non-owning pointers to
 * the roots.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

// Defined here because destroying the owned roots needs the complete GameObject type.
Scene::~Scene() = default;

GameObject* Scene::GetRoot(int index) const {
  if (index < 0 || index >= rootCount()) return nullptr;
  return roots_[static_cast<size_t>(index)].get();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& root : roots_) out.push_back(root.get());
  return out;
}

}  // namespace engine
