#pragma once

#include <functional>
#include <string>
#include <typeindex>

namespace engine {

// How content files name assets: a field whose C++ type has a resolver here is authored as the
// asset's name (or null for none). The systems that own each kind of asset register theirs:
//   AssetResolver::Register<std::shared_ptr<Material>>(
//       "material", [](const std::string& name, std::shared_ptr<Material>& out) {
//         out = MaterialLibrary::Find(name);
//         return out != nullptr;
//       });
class AssetResolver {
 public:
  struct Entry {
    std::string kind;  // "material", "sound"..., for messages
    std::function<bool(const std::string& name, void* out)> resolve;
    std::function<void(void* out)> clear;
  };

  template <typename T>
  static void Register(std::string kind, std::function<bool(const std::string&, T&)> resolve) {
    Add(typeid(T), Entry{std::move(kind),
                         [resolve](const std::string& name, void* out) {
                           return resolve(name, *static_cast<T*>(out));
                         },
                         [](void* out) { *static_cast<T*>(out) = T{}; }});
  }

  static const Entry* Find(std::type_index type);

 private:
  static void Add(std::type_index type, Entry entry);
};

}  // namespace engine
