/*
 * Turns JSON values into typed field values, and refuses a wrong kind, range or name by throwing
 * through the context with the place and reason. The simple readers check the kind and then
 * convert; those for vectors, colours and gradients are built on them. ReadFields hands each
 * member of an object to its registered field, while ReadOther takes assets and plain structs,
 * which lead back to ReadFields. Scopes opened on the way down give an error its place. Path
 * references are only queued here and need the context's Finish to be filled in.
 */
#include "platform/content/FieldReader.h"

#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/content/AssetResolver.h"
#include "platform/content/ComponentRegistry.h"

namespace engine::reading {

std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Json::value_t::string:
      return "the string " + value.dump();
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "the number " + value.dump();
  }
}

void ExpectObject(const Json& value, std::string_view what, ReadContext& context) {
  if (!value.is_object())
    context.Fail("expected " + std::string(what) + " (an object), found " + Describe(value));
}

void OnlyKeys(const Json& value, std::initializer_list<std::string_view> keys,
              std::string_view what, ReadContext& context) {
  for (const auto& [key, member] : value.items()) {
    bool known = false;
    for (std::string_view allowed : keys) known = known || key == allowed;
    if (known) continue;
    std::string list;
    for (std::string_view allowed : keys) list += (list.empty() ? "" : ", ") + std::string(allowed);
    // Opened before failing so that the error's place ends in the unknown key itself, not in the
    // object around it.
    ReadContext::Scope scope(context, key);
    context.Fail("unknown key \"" + key + "\" in " + std::string(what) + " (it has " + list + ")");
  }
}

bool ReadBool(const Json& value, ReadContext& context) {
  if (!value.is_boolean()) context.Fail("expected true or false, found " + Describe(value));
  return value.get<bool>();
}

// Both bounds are inclusive. 3.0 is refused, because the parser stores it as a floating-point
// number.
int64_t ReadInteger(const Json& value, int64_t min, int64_t max, ReadContext& context) {
  if (!value.is_number_integer()) context.Fail("expected a whole number, found " + Describe(value));
  const std::string range =
      " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")";
  // Compared as unsigned before the conversion to int64_t: 9223372036854775808 would otherwise
  // wrap to the lowest int64_t and pass as in range for a 64-bit field. The cast of `max` needs it
  // to be zero or more.
  if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max))
    context.Fail(value.dump() + range);
  const int64_t number = value.get<int64_t>();
  if (number < min || number > max) context.Fail(value.dump() + range);
  return number;
}

double ReadNumber(const Json& value, ReadContext& context) {
  if (!value.is_number()) context.Fail("expected a number, found " + Describe(value));
  // Every number of the game is stored as a float at some point: beyond its range is an error.
  const double number = value.get<double>();
  // Negated so that a NaN, which compares false with everything, fails too. 1e39 fits a double but
  // is refused here, which keeps the casts to float in the other readers in range.
  if (!(std::fabs(number) <= FLT_MAX)) context.Fail(value.dump() + " is out of range for a number");
  return number;
}

std::string ReadString(const Json& value, ReadContext& context) {
  if (!value.is_string()) context.Fail("expected a string, found " + Describe(value));
  return value.get<std::string>();
}

namespace {

// An array of `min` to `max` numbers.
std::vector<float> ReadNumbers(const Json& value, size_t min, size_t max, std::string_view what,
                               ReadContext& context) {
  // Callers index the result straight away, so the length is settled here. [1, 2] for a Vector3
  // gives "expected [x, y, z], found an array of 2".
  if (!value.is_array() || value.size() < min || value.size() > max)
    context.Fail("expected " + std::string(what) + ", found " + Describe(value) +
                 (value.is_array() ? " of " + std::to_string(value.size()) : ""));
  std::vector<float> numbers;
  for (size_t i = 0; i < value.size(); ++i) {
    ReadContext::Scope scope(context, i);
    numbers.push_back(static_cast<float>(ReadNumber(value[i], context)));
  }
  return numbers;
}

}  // namespace

Vector2 ReadVector2(const Json& value, ReadContext& context) {
  auto n = ReadNumbers(value, 2, 2, "[x, y]", context);
  return {n[0], n[1]};
}

Vector3 ReadVector3(const Json& value, ReadContext& context) {
  auto n = ReadNumbers(value, 3, 3, "[x, y, z]", context);
  return {n[0], n[1], n[2]};
}

Quaternion ReadRotation(const Json& value, ReadContext& context) {
  auto n = ReadNumbers(value, 3, 3, "Euler degrees [x, y, z]", context);
  return Quaternion::Euler(n[0], n[1], n[2]);
}

Color ReadColor(const Json& value, ReadContext& context) {
  if (value.is_string()) {
    Color color;
    const std::string text = value.get<std::string>();
    if (!Color::FromHex(text.c_str(), color))
      context.Fail("\"" + text + "\" is not a colour (write \"#RRGGBB\" or \"#RRGGBBAA\")");
    return color;
  }
  auto n = ReadNumbers(value, 3, 4, "a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\"", context);
  return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

// Either list may be left out and then stays empty. Keys are passed on in file order, with no
// check here on the range or order of their times.
Gradient ReadGradient(const Json& value, ReadContext& context) {
  ExpectObject(value, "a gradient", context);
  OnlyKeys(value, {"colorKeys", "alphaKeys"}, "a gradient", context);
  std::vector<Gradient::ColorKey> colorKeys;
  std::vector<Gradient::AlphaKey> alphaKeys;
  // Each key is {"color"|"alpha": ..., "time": t}.
  auto readKeys = [&](const char* listName, const char* valueName, auto add) {
    // The JSON library does not allow operator[] on a const object with a missing key, so presence
    // is checked first, here and for the two members of a key below.
    if (!value.contains(listName)) return;
    ReadContext::Scope list(context, listName);
    const Json& keys = value[listName];
    for (size_t i = 0, n = ArrayLength(keys, context); i < n; ++i) {
      ReadContext::Scope element(context, i);
      const Json& key = keys[i];
      ExpectObject(key, "a gradient key", context);
      OnlyKeys(key, {valueName, "time"}, "a gradient key", context);
      for (const char* required : {valueName, "time"})
        if (!key.contains(required))
          context.Fail("a gradient key needs \"" + std::string(required) + "\"");
      float time;
      {
        // This block closes the "time" scope before the next one opens; otherwise a bad colour
        // would be reported at .../time/color.
        ReadContext::Scope at(context, "time");
        time = static_cast<float>(ReadNumber(key["time"], context));
      }
      ReadContext::Scope at(context, valueName);
      add(key[valueName], time);
    }
  };
  readKeys("colorKeys", "color", [&](const Json& color, float time) {
    colorKeys.push_back({ReadColor(color, context), time});
  });
  readKeys("alphaKeys", "alpha", [&](const Json& alpha, float time) {
    alphaKeys.push_back({static_cast<float>(ReadNumber(alpha, context)), time});
  });
  return Gradient(std::move(colorKeys), std::move(alphaKeys));
}

// The match is exact, case included, and a number is refused even if it is a valid value of the
// enum.
int64_t ReadEnum(const Json& value, std::type_index type, ReadContext& context) {
  const auto* names = ComponentRegistry::EnumNames(type);
  const std::string typeName = ComponentRegistry::DisplayName(type);
  if (!names) context.Fail("the enum " + typeName + " has no registered names");
  if (!value.is_string())
    context.Fail("expected the name of a " + typeName + ", found " + Describe(value));
  const std::string name = value.get<std::string>();
  std::string list;
  for (const auto& [known, number] : *names) {
    if (known == name) return number;
    list += (list.empty() ? "" : ", ") + known;
  }
  context.Fail("\"" + name + "\" is not a " + typeName + " (one of " + list + ")");
}

size_t ArrayLength(const Json& value, ReadContext& context) {
  if (!value.is_array()) context.Fail("expected an array, found " + Describe(value));
  return value.size();
}

const Json& ArrayElement(const Json& value, size_t index) {
  return value[index];
}

// Fields the JSON does not mention keep the value they had. `value` must already be known to be an
// object, and `self` must stay at its address until Finish, because NoteLoaded may keep the
// pointer.
void ReadFields(const Json& value, const TypeInfo& type, void* self, ReadContext& context,
                std::initializer_list<std::string_view> reserved) {
  for (const auto& [key, member] : value.items()) {
    bool skip = false;
    for (std::string_view word : reserved) skip = skip || key == word;
    if (skip) continue;
    ReadContext::Scope scope(context, key);
    const FieldInfo* field = type.FindField(key);
    if (!field) context.Fail("unknown field \"" + key + "\" of " + type.name);
    field->read(self, member, context);
  }
  // Noted after the members, so a struct read inside one of them is noted first and its onLoaded
  // runs before that of its owner.
  context.NoteLoaded(type, self);
}

void ReadOther(const Json& value, std::type_index type, void* out, ReadContext& context) {
  // A registered type with `create` is a component and not a plain struct, so it falls through to
  // the assets and, without a resolver, to the failure at the end.
  if (const TypeInfo* info = ComponentRegistry::Find(type); info && !info->create) {
    ExpectObject(value, "a " + info->name, context);
    ReadFields(value, *info, out, context, {});
    return;
  }
  if (const AssetResolver::Entry* asset = AssetResolver::Find(type)) {
    if (value.is_null()) {
      asset->clear(out);
      return;
    }
    if (!value.is_string())
      context.Fail("expected the name of a " + asset->kind + ", found " + Describe(value));
    const std::string name = value.get<std::string>();
    if (!asset->resolve(name, out)) context.Fail("unknown " + asset->kind + " \"" + name + "\"");
    return;
  }
  context.Fail("fields of type " + ComponentRegistry::DisplayName(type) +
               " cannot be read: register the type as a struct or give it an asset resolver");
}

// What can be judged without the finished scene is checked at once: the form, the component type
// and the prefab. Only the lookup of a path waits, so `assign` must stay usable until Finish. A
// missing object or component fails instead of giving null.
void ReadReference(const Json& value, const RefTarget& target, ReadContext& context,
                   std::function<void(Object*)> assign) {
  if (value.is_null()) {
    assign(nullptr);
    return;
  }
  std::string path;
  const TypeInfo* componentType = nullptr;
  GameObject* prefab = nullptr;
  if (value.is_string()) {
    path = value.get<std::string>();
  } else if (value.is_object()) {
    OnlyKeys(value, {"path", "prefab", "component"}, "a reference", context);
    // Equal when both keys are present or both are missing, so this one test refuses both cases.
    if (value.contains("path") == value.contains("prefab"))
      context.Fail("a reference has either a \"path\" or a \"prefab\"");
    if (value.contains("component")) {
      ReadContext::Scope scope(context, "component");
      const std::string name = ReadString(value["component"], context);
      if (target.kind != RefTarget::Kind::Component)
        context.Fail("a reference to a " + ComponentRegistry::DisplayName(target.type) +
                     " takes no component");
      componentType = ComponentRegistry::Find(name);
      if (!componentType || !componentType->create)
        context.Fail("unknown component type \"" + name + "\"");
    }
    if (value.contains("path")) {
      ReadContext::Scope scope(context, "path");
      path = ReadString(value["path"], context);
    } else {
      ReadContext::Scope scope(context, "prefab");
      prefab = context.PrefabTemplate(ReadString(value["prefab"], context));
    }
  } else {
    context.Fail("expected a path, a reference object or null, found " + Describe(value));
  }
  // Any component at all would satisfy such a field, so the one found would depend on the order on
  // the object. A bare path string is refused here too.
  if (target.kind == RefTarget::Kind::Component && target.type == typeid(Component) &&
      !componentType)
    context.Fail("a reference to any component needs its \"component\" type");

  // What the field gets on the object found.
  auto pick = [target, componentType, &context](GameObject* object,
                                                const std::string& where) -> Object* {
    switch (target.kind) {
      case RefTarget::Kind::Object:
        return object;
      case RefTarget::Kind::Transform:
        return object->transform();
      case RefTarget::Kind::Component:
        break;
    }
    if (!componentType) {
      if (Component* found = target.firstOn(*object)) return found;
      context.Fail(where + " has no " + ComponentRegistry::DisplayName(target.type));
    }
    // The component must be of the named type and also fit the field. Without the second test the
    // dynamic_cast in ReadField's `assign` would turn a component of another type into a null
    // reference with no error.
    for (const auto& component : object->components())
      if (componentType->cast(*component) && target.accepts(component.get()))
        return component.get();
    context.Fail(where + " has no " + componentType->name +
                 (target.type == typeid(Component)
                      ? ""
                      : " that is a " + ComponentRegistry::DisplayName(target.type)));
  };
  if (prefab) {
    assign(pick(prefab, "the prefab " + value["prefab"].get<std::string>()));
    return;
  }
  // The step runs in Finish, when objects later in the file exist too. `pick` holds its own copy
  // of the target, because ReadField passes a temporary; the context is held by reference and
  // supplies the holder that was current when this was queued.
  context.Defer([path, pick, assign, &context] {
    assign(pick(context.FindPath(context.holder(), path), "\"" + path + "\""));
  });
}

}  // namespace engine::reading
