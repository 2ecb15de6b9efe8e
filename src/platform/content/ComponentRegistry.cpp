/*
 * Keeps the process-wide tables that turn names in content files into C++ types, enum values and
 * asset resolvers. Add files each TypeInfo under both its name and its type, and the lookups read
 * those tables back, giving null on a miss, so registration has to come first. InvokeOnObject
 * builds on them: it maps each live component to its TypeInfo and calls the method found there.
 */
#include "platform/content/ComponentRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "platform/content/AssetResolver.h"
#include "platform/core/GameObject.h"

namespace engine {

namespace {

// Registrations are the app's vocabulary, not its state: they stay across Statics::ResetAll.
struct Registry {
  // Owns the entries; byName and byType only point at them. The unique_ptr keeps an entry's
  // address fixed while the vector grows, so pointers already handed out stay valid.
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::unordered_map<std::string, TypeInfo*> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
  std::unordered_map<std::type_index, std::vector<std::pair<std::string, int64_t>>> enums;
  std::unordered_map<std::type_index, AssetResolver::Entry> assets;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

template <typename Entry>
const Entry* FindNamed(const std::vector<Entry>& entries, std::string_view name) {
  for (const Entry& entry : entries)
    if (entry.name == name) return &entry;
  return nullptr;
}

}  // namespace

std::vector<std::string> ComponentRegistry::ComponentNames() {
  std::vector<std::string> names;
  // Plain structs have no create and are left out; the map's order is unspecified, hence the sort.
  for (const auto& [name, info] : TheRegistry().byName)
    if (info->create) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  return FindNamed(fields, field);
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
  return FindNamed(methods, method);
}

// Reuses the entry when the type or the name is already known. The type is tried first:
// registering a type as "B" after "A" renames its entry, and "A" is no longer found.
TypeInfo& ComponentRegistry::Add(std::string name, std::type_index type) {
  Registry& r = TheRegistry();
  TypeInfo* info = nullptr;
  if (auto it = r.byType.find(type); it != r.byType.end()) {
    info = it->second;
    r.byName.erase(info->name);
  } else if (auto named = r.byName.find(name); named != r.byName.end()) {
    info = named->second;
    r.byType.erase(info->type);
  } else {
    r.types.push_back(std::make_unique<TypeInfo>());
    info = r.types.back().get();
  }
  // A different type registered under the same name loses it.
  if (auto clash = r.byName.find(name); clash != r.byName.end() && clash->second != info) {
    // The losing entry stays in `types`; with a null cast, Of passes over it.
    r.byType.erase(clash->second->type);
    clash->second->cast = nullptr;
    clash->second->create = nullptr;
  }
  *info = TypeInfo{};
  // The entry has just been emptied, so fields and methods of an earlier registration are gone
  // until the builder adds them again.
  info->name = std::move(name);
  info->type = type;
  r.byName[info->name] = info;
  r.byType[type] = info;
  return *info;
}

void ComponentRegistry::AddEnum(std::type_index type,
                                std::vector<std::pair<std::string, int64_t>> names) {
  TheRegistry().enums[type] = std::move(names);
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) {
  const Registry& r = TheRegistry();
  auto it = r.byName.find(std::string(name));
  return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::Find(std::type_index type) {
  const Registry& r = TheRegistry();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::Of(const Component& component) {
  if (const TypeInfo* own = Find(typeid(component))) return own;
  auto& mutableComponent = const_cast<Component&>(component);
  // The scan goes in the order the entries were created, so a base registered early wins over a
  // closer one registered later.
  for (const auto& info : TheRegistry().types)
    if (info->cast && info->cast(mutableComponent)) return info.get();
  return nullptr;
}

const std::vector<std::pair<std::string, int64_t>>* ComponentRegistry::EnumNames(
    std::type_index type) {
  const Registry& r = TheRegistry();
  auto it = r.enums.find(type);
  return it == r.enums.end() ? nullptr : &it->second;
}

std::string ComponentRegistry::DisplayName(std::type_index type) {
  if (const TypeInfo* info = Find(type)) return info->name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // The demangled text is a malloc'ed buffer, copied here before it is freed. On failure it is
  // null, which free accepts, and the mangled name is used.
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

const AssetResolver::Entry* AssetResolver::Find(std::type_index type) {
  const Registry& r = TheRegistry();
  auto it = r.assets.find(type);
  return it == r.assets.end() ? nullptr : &it->second;
}

void AssetResolver::Add(std::type_index type, Entry entry) {
  TheRegistry().assets[type] = std::move(entry);
}

int InvokeOnObject(GameObject& object, std::string_view method, std::optional<int> arg) {
  // The called methods may add or remove components: walk a snapshot.
  std::vector<Ref<Component>> components;
  for (const auto& component : object.components())
    if (!component->destroying()) components.emplace_back(component.get());
  int called = 0;
  for (const Ref<Component>& ref : components) {
    Component* component = ref.get();
    // Checked again, since a method called earlier in this loop may have destroyed this component.
    if (!component || component->destroying()) continue;
    const TypeInfo* info = ComponentRegistry::Of(*component);
    const MethodInfo* found = info ? info->FindMethod(method) : nullptr;
    if (!found) continue;
    // A method without a parameter ignores the argument; one with an int gets 0 when none was
    // given.
    found->call(*component, arg.value_or(0));
    ++called;
  }
  return called;
}

}  // namespace engine
