/*
 * Makes, reads and runs method calls that are stored by name. A binding holds a reference to its
 * target plus the names of a component type and a method, and Invoke looks both names up in the
 * registry again on each call. Reading checks the names at once but leaves the target empty until
 * the context's Finish.
 */
#include "platform/content/MethodBinding.h"

#include <nlohmann/json.hpp>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldReader.h"

namespace engine {

MethodBinding MethodBinding::To(Component& target, std::string method, std::optional<int> arg) {
  const TypeInfo* type = ComponentRegistry::Of(target);
  return {Ref<Component>(&target), type ? type->name : std::string(), std::move(method), arg};
}

bool MethodBinding::Invoke() const {
  Component* self = target.get();
  // A target that is being destroyed still exists but is no longer called.
  if (!self || self->destroying()) return false;
  const TypeInfo* type = ComponentRegistry::Find(component);
  const MethodInfo* found = type ? type->FindMethod(method) : nullptr;
  // The type comes from a string, so the cast confirms that the target really is one before `call`
  // runs on it.
  if (!found || !type->cast(*self)) return false;
  found->call(*self, arg.value_or(0));
  return true;
}

namespace reading {

void ReadMethodBinding(const Json& value, MethodBinding& out, ReadContext& context) {
  // Clears an earlier binding first, so null leaves the field unbound.
  out = MethodBinding{};
  if (value.is_null()) return;
  ExpectObject(value, "a method binding", context);
  OnlyKeys(value, {"target", "component", "method", "arg"}, "a method binding", context);
  for (const char* required : {"target", "component", "method"})
    if (!value.contains(required))
      context.Fail("a method binding needs \"" + std::string(required) + "\"");

  const TypeInfo* type;
  {
    ReadContext::Scope scope(context, "component");
    out.component = ReadString(value["component"], context);
    type = ComponentRegistry::Find(out.component);
    if (!type || !type->create) context.Fail("unknown component type \"" + out.component + "\"");
  }
  const MethodInfo* method;
  {
    ReadContext::Scope scope(context, "method");
    out.method = ReadString(value["method"], context);
    method = type->FindMethod(out.method);
    if (!method) context.Fail(out.component + " has no bindable method \"" + out.method + "\"");
  }
  if (value.contains("arg")) {
    ReadContext::Scope scope(context, "arg");
    if (!method->takesInt) context.Fail(out.component + "." + out.method + " takes no argument");
    out.arg = static_cast<int>(ReadInteger(value["arg"], std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max(), context));
  }
  ReadContext::Scope scope(context, "target");
  const std::string path = ReadString(value["target"], context);
  // `out` is captured by reference and must not move before Finish. The "target" scope is still
  // open here, so a later failure is reported at that key.
  context.Defer([&out, &context, path, type] {
    GameObject* object = context.FindPath(context.holder(), path);
    for (const auto& component : object->components())
      if (type->cast(*component)) {
        out.target = Ref<Component>(component.get());
        return;
      }
    context.Fail("\"" + path + "\" has no " + type->name);
  });
}

}  // namespace reading
}  // namespace engine
