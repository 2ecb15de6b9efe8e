#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {

// One value of a named-argument tween request: a number, a flag, a text (ease and loop names,
// method and path names), a vector, an object, a list of points or a callback.
class ArgValue {
 public:
  using Callback = std::function<void()>;
  using FloatCallback = std::function<void(float)>;
  using Points = std::vector<Vector3>;
  using Storage = std::variant<float, int, bool, std::string, Vector3, Ref<GameObject>, Points,
                               Callback, FloatCallback>;

  ArgValue(float v) : value_(v) {}
  ArgValue(double v) : value_(static_cast<float>(v)) {}
  ArgValue(int v) : value_(v) {}
  ArgValue(bool v) : value_(v) {}
  ArgValue(const char* v) : value_(std::string(v ? v : "")) {}
  ArgValue(std::string v) : value_(std::move(v)) {}
  ArgValue(std::string_view v) : value_(std::string(v)) {}
  ArgValue(const Vector3& v) : value_(v) {}
  ArgValue(GameObject* v) : value_(Ref<GameObject>(v)) {}
  ArgValue(Ref<GameObject> v) : value_(std::move(v)) {}
  // A transform or component stands for its game object.
  ArgValue(Component* v) : value_(Ref<GameObject>(v ? v->gameObject() : nullptr)) {}
  ArgValue(Points v) : value_(std::move(v)) {}
  template <typename F>
  requires std::invocable<F&> ArgValue(F f) : value_(Callback(std::move(f))) {}
  template <typename F>
  requires(std::invocable<F&, float> && !std::invocable<F&>) ArgValue(F f)
      : value_(FloatCallback(std::move(f))) {}
  // Any other pointer would silently read as a flag.
  template <typename T>
  requires(!std::is_base_of_v<Component, T> && !std::is_same_v<T, GameObject> &&
           !std::is_function_v<T>) ArgValue(T*)
  = delete;

  template <typename T>
  const T* As() const {
    return std::get_if<T>(&value_);
  }
  // "a number", "a text", ... for messages about a wrong argument.
  std::string_view KindName() const;

 private:
  Storage value_;
};

// The named arguments of one tween request. Keys are matched in any case ("easeType" and
// "easetype" are the same key).
class Args {
 public:
  Args() = default;
  Args(std::initializer_list<std::pair<std::string, ArgValue>> entries);

  Args& Set(std::string_view key, ArgValue value);
  bool Has(std::string_view key) const;
  const ArgValue* Find(std::string_view key) const;
  const std::map<std::string, ArgValue>& entries() const { return entries_; }

 private:
  std::map<std::string, ArgValue> entries_;
};

}  // namespace engine
