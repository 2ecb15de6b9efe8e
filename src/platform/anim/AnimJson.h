#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/math/Vector3.h"

// Reading the animation files: every failure names the JSON pointer of the bad value.
namespace engine::animjson {

using Json = nlohmann::json;

struct LoadError {
  std::string pointer;
  std::string reason;
};

[[noreturn]] void Fail(const std::string& pointer, std::string reason);
// "<source>: <pointer>: <reason>", with "/" for the whole document.
std::string Describe(std::string_view source, const LoadError& error);

// Parses text that may hold comments; a syntax error fails at the document.
Json ParseText(std::string_view text);

std::string Child(const std::string& pointer, std::string_view key);
std::string Child(const std::string& pointer, size_t index);

const Json& RequireObject(const Json& value, const std::string& pointer);
const Json& RequireArray(const Json& value, const std::string& pointer);
// The member `key`, which must be there.
const Json& Member(const Json& object, const char* key, const std::string& pointer);
// Fails on any member not in `allowed`, so a misspelt key is not silently ignored.
void OnlyKeys(const Json& object, std::initializer_list<const char*> allowed,
              const std::string& pointer);

float Number(const Json& value, const std::string& pointer);
bool Boolean(const Json& value, const std::string& pointer);
std::string Text(const Json& value, const std::string& pointer);

// Optional members with a default.
float NumberOr(const Json& object, const char* key, float fallback, const std::string& pointer);
bool BooleanOr(const Json& object, const char* key, bool fallback, const std::string& pointer);

}  // namespace engine::animjson
