/*
 * Checks parsed JSON value by value and throws LoadError at the first one that does not fit, so
 * callers can read straight through and catch once. The pointer argument is the path of the value
 * being checked, and Child extends it on the way down. The Json references handed back are the
 * ones passed in or point into them, so the document must outlive them.
 */
#include "platform/anim/AnimJson.h"

#include <cfloat>
#include <cmath>
#include <optional>

#include "platform/content/JsonText.h"

namespace engine::animjson {

void Fail(const std::string& pointer, std::string reason) {
  throw LoadError{pointer, std::move(reason)};
}

std::string Describe(std::string_view source, const LoadError& error) {
  return std::string(source) + ": " + (error.pointer.empty() ? "/" : error.pointer) + ": " +
         error.reason;
}

Json ParseText(std::string_view text) {
  std::string error;
  std::optional<Json> document = ParseJsonText(text, error);
  if (!document) Fail("", "not valid JSON (" + error + ")");
  return std::move(*document);
}

// The / operator escapes the key as JSON Pointer asks: a key "a/b" under "/bones" gives
// "/bones/a~1b". The pointer passed in must be empty or start with "/".
std::string Child(const std::string& pointer, std::string_view key) {
  return (Json::json_pointer(pointer) / std::string(key)).to_string();
}

std::string Child(const std::string& pointer, size_t index) {
  return pointer + "/" + std::to_string(index);
}

const Json& RequireObject(const Json& value, const std::string& pointer) {
  if (!value.is_object()) Fail(pointer, "expected an object");
  return value;
}

const Json& RequireArray(const Json& value, const std::string& pointer) {
  if (!value.is_array()) Fail(pointer, "expected an array");
  return value;
}

const Json& Member(const Json& object, const char* key, const std::string& pointer) {
  auto it = object.find(key);
  if (it == object.end()) Fail(Child(pointer, key), "missing");
  return *it;
}

// Needs an object, so check with RequireObject first: key() on the items of an array throws the
// library's own exception, not LoadError.
void OnlyKeys(const Json& object, std::initializer_list<const char*> allowed,
              const std::string& pointer) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* key : allowed) known = known || it.key() == key;
    if (!known) Fail(Child(pointer, it.key()), "unknown key");
  }
}

float Number(const Json& value, const std::string& pointer) {
  if (!value.is_number()) Fail(pointer, "expected a number");
  const double number = value.get<double>();
  // Tested while still a double, since converting a value beyond the range of a float is
  // undefined; 1e39 fails here.
  if (!std::isfinite(number) || std::fabs(number) > FLT_MAX)
    Fail(pointer, "expected a finite number within the range of a float");
  return static_cast<float>(number);
}

bool Boolean(const Json& value, const std::string& pointer) {
  if (!value.is_boolean()) Fail(pointer, "expected true or false");
  return value.get<bool>();
}

std::string Text(const Json& value, const std::string& pointer) {
  if (!value.is_string()) Fail(pointer, "expected a string");
  return value.get<std::string>();
}

// The fallback stands in only for an absent key; a null or a string there still fails.
float NumberOr(const Json& object, const char* key, float fallback, const std::string& pointer) {
  auto it = object.find(key);
  return it == object.end() ? fallback : Number(*it, Child(pointer, key));
}

bool BooleanOr(const Json& object, const char* key, bool fallback, const std::string& pointer) {
  auto it = object.find(key);
  return it == object.end() ? fallback : Boolean(*it, Child(pointer, key));
}

}  // namespace engine::animjson
