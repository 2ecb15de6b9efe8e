#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class SpaceEscape {
  Plus,       // "a b" -> "a+b", the form of query values
  Percent20,  // "a b" -> "a%20b", for mail clients that show "+" as it stands
};

// Percent-encodes every byte except ASCII letters, digits and "-._~" (upper-case hex digits), for
// use as a query value. A literal "+" is always encoded as "%2B".
std::string EscapeUrl(std::string_view text, SpaceEscape spaces = SpaceEscape::Plus);

// The scheme of an absolute address in lower case ("HTTPS://x" -> "https"); empty without one.
std::string UrlScheme(std::string_view url);

}  // namespace engine
