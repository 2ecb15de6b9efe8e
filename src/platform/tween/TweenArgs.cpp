/*
 * Keeps a request's named values under lower-case keys and lower-cases each key looked up, so that
 * spelling in another case finds the same entry, and names the kind of a value for log messages.
 */
#include "platform/tween/TweenArgs.h"

#include "platform/tween/TweenNames.h"

namespace engine {

std::string_view ArgValue::KindName() const {
  // std::visit needs an overload for each type in Storage, so a new type needs one here. Both
  // number types share a name because requests accept either.
  struct Namer {
    std::string_view operator()(float) const { return "a number"; }
    std::string_view operator()(int) const { return "a number"; }
    std::string_view operator()(bool) const { return "a flag"; }
    std::string_view operator()(const std::string&) const { return "a text"; }
    std::string_view operator()(const Vector3&) const { return "a vector"; }
    std::string_view operator()(const Ref<GameObject>&) const { return "an object"; }
    std::string_view operator()(const Points&) const { return "a list of points"; }
    std::string_view operator()(const Callback&) const { return "a callback"; }
    std::string_view operator()(const FloatCallback&) const { return "a value callback"; }
  };
  return std::visit(Namer{}, value_);
}

Args::Args(std::initializer_list<std::pair<std::string, ArgValue>> entries) {
  // A key given twice, even in different case, keeps the later value because Set overwrites.
  for (const auto& [key, value] : entries) Set(key, value);
}

Args& Args::Set(std::string_view key, ArgValue value) {
  entries_.insert_or_assign(tween_names::LowerCase(key), std::move(value));
  return *this;
}

bool Args::Has(std::string_view key) const {
  return Find(key) != nullptr;
}

const ArgValue* Args::Find(std::string_view key) const {
  auto it = entries_.find(tween_names::LowerCase(key));
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace engine
