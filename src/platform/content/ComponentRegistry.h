#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/content/FieldReader.h"
#include "platform/core/Component.h"

namespace engine {

class GameObject;

struct FieldInfo {
  std::string name;
  std::function<void(void* self, const Json& value, ReadContext& context)> read;
};

struct MethodInfo {
  std::string name;
  bool takesInt = false;
  std::function<void(Component& self, int arg)> call;
};

// A registered component type or plain struct: its name, how to make one, its fields and its
// bindable methods.
struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for plain structs
  std::function<void*(Component&)> cast;               // the component as this type, or null
  std::function<void(void*)> onLoaded;                 // after a file has set the fields
  std::function<Component*(GameObject&)> attach;       // replaces Attach(create()) when set
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view field) const;
  const MethodInfo* FindMethod(std::string_view method) const;
};

// Adds fields and methods to a registered type:
//   ComponentRegistry::Register<Light>("Light")
//       .Field("intensity", &Light::intensity)
//       .Method("Flash", &Light::Flash);
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

  template <typename M, typename B>
  requires(std::is_base_of_v<B, T> && !std::is_function_v<M>) TypeBuilder& Field(std::string name,
                                                                                 M B::*member) {
    Replace(info_->fields, FieldInfo{std::move(name),
                                     [member](void* self, const Json& value, ReadContext& context) {
                                       ReadField(value, static_cast<T*>(self)->*member, context);
                                     }});
    return *this;
  }

  template <typename B>
  requires std::is_base_of_v<B, T> TypeBuilder& Method(std::string name, void (B::*method)()) {
    Replace(info_->methods, MethodInfo{std::move(name), false, [method](Component& self, int) {
                                         if (T* typed = dynamic_cast<T*>(&self)) (typed->*method)();
                                       }});
    return *this;
  }
  template <typename B>
  requires std::is_base_of_v<B, T> TypeBuilder& Method(std::string name, void (B::*method)(int)) {
    Replace(info_->methods, MethodInfo{std::move(name), true, [method](Component& self, int arg) {
                                         if (T* typed = dynamic_cast<T*>(&self))
                                           (typed->*method)(arg);
                                       }});
    return *this;
  }

  // Takes over the fields and methods registered for a base type so far.
  template <typename B>
  requires std::is_base_of_v<B, T> TypeBuilder& Extends();

  // How a file adds this type to an object, for types that cannot simply be attached (a UI
  // element's transform replaces the object's own).
  TypeBuilder& AttachWith(std::function<T*(GameObject&)> attach) {
    info_->attach = [attach](GameObject& object) -> Component* { return attach(object); };
    return *this;
  }

  // Called once a file has set the fields of an object of this type (and its references).
  template <typename B>
  requires std::is_base_of_v<B, T> TypeBuilder& OnLoaded(void (B::*hook)()) {
    info_->onLoaded = [hook](void* self) { (static_cast<T*>(self)->*hook)(); };
    return *this;
  }

 private:
  template <typename Entry>
  static void Replace(std::vector<Entry>& entries, Entry entry) {
    for (Entry& existing : entries)
      if (existing.name == entry.name) {
        existing = std::move(entry);
        return;
      }
    entries.push_back(std::move(entry));
  }

  TypeInfo* info_;
};

// The component types the content files may name, plain structs used as field values, and the
// name tables of enums. Registering a type again replaces its entry.
class ComponentRegistry {
 public:
  template <typename T>
  requires std::is_base_of_v<Component, T>
  static TypeBuilder<T> Register(std::string name) {
    TypeInfo& info = Add(std::move(name), typeid(T));
    info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.cast = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
    return TypeBuilder<T>(info);
  }
  template <typename T>
  static TypeBuilder<T> RegisterStruct(std::string name) {
    static_assert(!std::is_base_of_v<Component, T>, "register components with Register");
    return TypeBuilder<T>(Add(std::move(name), typeid(T)));
  }
  template <typename E>
  requires std::is_enum_v<E>
  static void RegisterEnum(std::initializer_list<std::pair<const char*, E>> names) {
    std::vector<std::pair<std::string, int64_t>> table;
    for (const auto& [name, value] : names) table.emplace_back(name, static_cast<int64_t>(value));
    AddEnum(typeid(E), std::move(table));
  }
  // The same from a table of (name, value) pairs the caller keeps.
  template <typename E, typename Names>
  requires std::is_enum_v<E>
  static void RegisterEnumTable(const Names& names) {
    std::vector<std::pair<std::string, int64_t>> table;
    for (const auto& [name, value] : names)
      table.emplace_back(std::string(name), static_cast<int64_t>(value));
    AddEnum(typeid(E), std::move(table));
  }

  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  // The names of the registered component types (not the plain structs), sorted.
  static std::vector<std::string> ComponentNames();
  // The registered type of a component: its own, else the first registered base it has.
  static const TypeInfo* Of(const Component& component);
  // The names of an enum type, or null when it has no table.
  static const std::vector<std::pair<std::string, int64_t>>* EnumNames(std::type_index type);
  // A readable name of a C++ type for messages: the registered one when there is one.
  static std::string DisplayName(std::type_index type);

 private:
  static TypeInfo& Add(std::string name, std::type_index type);
  static void AddEnum(std::type_index type, std::vector<std::pair<std::string, int64_t>> names);
};

template <typename T>
template <typename B>
requires std::is_base_of_v<B, T> TypeBuilder<T>
&TypeBuilder<T>::Extends() {
  if (const TypeInfo* base = ComponentRegistry::Find(typeid(B))) {
    for (const FieldInfo& field : base->fields) {
      auto read = field.read;
      Replace(info_->fields,
              FieldInfo{field.name, [read](void* self, const Json& value, ReadContext& context) {
                          read(static_cast<B*>(static_cast<T*>(self)), value, context);
                        }});
    }
    for (const MethodInfo& method : base->methods) Replace(info_->methods, method);
    if (!info_->onLoaded && base->onLoaded) {
      auto hook = base->onLoaded;
      info_->onLoaded = [hook](void* self) { hook(static_cast<B*>(static_cast<T*>(self))); };
    }
  }
  return *this;
}

// Calls a registered method on every live component of `object` that has one by that name
// (animation events do this); returns how many were called.
int InvokeOnObject(GameObject& object, std::string_view method, std::optional<int> arg = {});

}  // namespace engine
