#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Material.h"

namespace engine {

// The shared materials by name. Changing a shared material changes every renderer that uses
// it without an instance of its own.
class MaterialLibrary {
 public:
  // Adds a new material with default properties; null when the name is already taken.
  std::shared_ptr<Material> Create(const std::string& name);
  // Adds the material under its own name; false (and nothing changes) when the name is taken
  // or the material is null.
  bool Add(std::shared_ptr<Material> material);
  // Null when there is no material of that name.
  std::shared_ptr<Material> Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  bool Remove(std::string_view name);

  std::size_t Size() const { return materials_.size(); }
  std::vector<std::string> Names() const;  // sorted
  void Clear() { materials_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace engine
