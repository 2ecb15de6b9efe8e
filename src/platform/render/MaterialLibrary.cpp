/*
 * Keeps shared materials in a map under the name each had when it was added; a later SetName on
 * the material does not move its entry.
 */
#include "platform/render/MaterialLibrary.h"

namespace engine {

std::shared_ptr<Material> MaterialLibrary::Create(const std::string& name) {
  auto material = std::make_shared<Material>(name);
  return Add(material) ? material : nullptr;
}

bool MaterialLibrary::Add(std::shared_ptr<Material> material) {
  if (!material) return false;
  const std::string name = material->Name();
  return materials_.emplace(name, std::move(material)).second;
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) const {
  auto it = materials_.find(name);
  return it != materials_.end() ? it->second : nullptr;
}

bool MaterialLibrary::Remove(std::string_view name) {
  auto it = materials_.find(name);
  if (it == materials_.end()) return false;
  // Drops only the library's reference; anyone else holding the material keeps it alive.
  materials_.erase(it);
  return true;
}

std::vector<std::string> MaterialLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(materials_.size());
  // The map iterates in key order, which is what sorts the result.
  for (const auto& [name, material] : materials_) names.push_back(name);
  return names;
}

}  // namespace engine
