#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/content/MethodBinding.h"
#include "platform/content/ReadContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

// The readers behind ReadField, one per kind of value; each fails through the context with
// the reason when the JSON value has the wrong kind.
namespace reading {

bool ReadBool(const Json& value, ReadContext& context);
int64_t ReadInteger(const Json& value, int64_t min, int64_t max, ReadContext& context);
double ReadNumber(const Json& value, ReadContext& context);
std::string ReadString(const Json& value, ReadContext& context);
Vector2 ReadVector2(const Json& value, ReadContext& context);
Vector3 ReadVector3(const Json& value, ReadContext& context);
// Euler degrees [x, y, z].
Quaternion ReadRotation(const Json& value, ReadContext& context);
// [r, g, b], [r, g, b, a], "#RRGGBB" or "#RRGGBBAA".
Color ReadColor(const Json& value, ReadContext& context);
Gradient ReadGradient(const Json& value, ReadContext& context);
// An enum value by name, through the table registered for `type`.
int64_t ReadEnum(const Json& value, std::type_index type, ReadContext& context);
void ReadMethodBinding(const Json& value, MethodBinding& out, ReadContext& context);
// The length of an array value, failing on anything else; and its elements.
size_t ArrayLength(const Json& value, ReadContext& context);
const Json& ArrayElement(const Json& value, size_t index);
// Helpers for readers of objects: a short description of a value for messages, a check that a
// value is an object, and a check that it has no keys but `keys`.
std::string Describe(const Json& value);
void ExpectObject(const Json& value, std::string_view what, ReadContext& context);
void OnlyKeys(const Json& value, std::initializer_list<std::string_view> keys,
              std::string_view what, ReadContext& context);
// Sets the registered fields of `self` from the members of `value`, skipping `reserved` keys;
// an unknown member fails.
void ReadFields(const Json& value, const TypeInfo& type, void* self, ReadContext& context,
                std::initializer_list<std::string_view> reserved);
// A registered plain struct or an asset by name; fails when `type` is neither.
void ReadOther(const Json& value, std::type_index type, void* out, ReadContext& context);

// What a reference field points at.
struct RefTarget {
  enum class Kind { Object, Transform, Component };
  Kind kind;
  std::type_index type;
  // The first component of the field's type on an object (Component kind only).
  Component* (*firstOn)(const GameObject& object);
  // Whether a component has the field's type (Component kind only).
  bool (*accepts)(const Component* component);
};
// A path ("../Axe"), {"path": ..., "component": "Type"}, {"prefab": "prefabs/X.json"} or null.
// Paths resolve once the whole file is built; `assign` then receives the object.
void ReadReference(const Json& value, const RefTarget& target, ReadContext& context,
                   std::function<void(Object*)> assign);

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct RefOf {
  static constexpr bool value = false;
};
template <typename T>
struct RefOf<Ref<T>> {
  static constexpr bool value = true;
  using Type = T;
};

template <typename M>
constexpr int64_t IntegerMin() {
  return static_cast<int64_t>(std::numeric_limits<M>::min());
}
template <typename M>
constexpr int64_t IntegerMax() {
  if constexpr (sizeof(M) >= sizeof(int64_t))
    return std::numeric_limits<int64_t>::max();
  else
    return static_cast<int64_t>(std::numeric_limits<M>::max());
}

template <typename T>
RefTarget RefTargetOf() {
  if constexpr (std::is_same_v<T, GameObject>) {
    return {RefTarget::Kind::Object, typeid(T), nullptr, nullptr};
  } else if constexpr (std::is_same_v<T, Transform>) {
    return {RefTarget::Kind::Transform, typeid(T), nullptr, nullptr};
  } else {
    static_assert(std::is_base_of_v<Component, T>, "references point at objects or components");
    return {RefTarget::Kind::Component, typeid(T),
            [](const GameObject& object) -> Component* { return object.GetComponent<T>(); },
            [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }};
  }
}

}  // namespace reading

// Reads one field value of any supported kind from JSON into `out`.
template <typename M>
void ReadField(const Json& value, M& out, ReadContext& context) {
  using namespace reading;
  if constexpr (std::is_same_v<M, bool>) {
    out = ReadBool(value, context);
  } else if constexpr (std::is_integral_v<M>) {
    out = static_cast<M>(ReadInteger(value, IntegerMin<M>(), IntegerMax<M>(), context));
  } else if constexpr (std::is_floating_point_v<M>) {
    out = static_cast<M>(ReadNumber(value, context));
  } else if constexpr (std::is_same_v<M, std::string>) {
    out = ReadString(value, context);
  } else if constexpr (std::is_same_v<M, Vector2>) {
    out = ReadVector2(value, context);
  } else if constexpr (std::is_same_v<M, Vector3>) {
    out = ReadVector3(value, context);
  } else if constexpr (std::is_same_v<M, Quaternion>) {
    out = ReadRotation(value, context);
  } else if constexpr (std::is_same_v<M, Color>) {
    out = ReadColor(value, context);
  } else if constexpr (std::is_same_v<M, Gradient>) {
    out = ReadGradient(value, context);
  } else if constexpr (std::is_enum_v<M>) {
    out = static_cast<M>(ReadEnum(value, typeid(M), context));
  } else if constexpr (std::is_same_v<M, MethodBinding>) {
    ReadMethodBinding(value, out, context);
  } else if constexpr (RefOf<M>::value) {
    using T = typename RefOf<M>::Type;
    ReadReference(value, RefTargetOf<T>(), context,
                  [&out](Object* found) { out = Ref<T>(dynamic_cast<T*>(found)); });
  } else if constexpr (IsVector<M>::value) {
    // Sized once: deferred references keep pointers to the elements.
    const size_t length = ArrayLength(value, context);
    out.clear();
    out.resize(length);
    for (size_t i = 0; i < length; ++i) {
      ReadContext::Scope scope(context, i);
      if constexpr (std::is_same_v<typename M::value_type, bool>) {
        out[i] = ReadBool(ArrayElement(value, i), context);
      } else {
        ReadField(ArrayElement(value, i), out[i], context);
      }
    }
  } else {
    ReadOther(value, typeid(M), &out, context);
  }
}

}  // namespace engine
