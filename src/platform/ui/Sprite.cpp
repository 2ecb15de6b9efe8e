/*
 * Converts sprites from and to the short names used in content. FromName tries the fixed names
 * first, then the RoundedRect prefix, then a plain file name; it fills `out` on success and
 * `error` on failure. Name goes the other way.
 */
#include "platform/ui/Sprite.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

constexpr std::string_view kRounded = "RoundedRect";

// Plain file names only: a sprite name must not reach outside assets/ui.
bool IsPlainFileName(std::string_view name) {
  // Refusing a leading dot rules out ".."; slashes are refused by the loop.
  if (name.empty() || name.front() == '.') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
          c == ' '))
      return false;
  return true;
}

// The whole of `text` as a number, as std::from_chars reads it. emscripten's libc++ has no
// from_chars for float, so there strtof reads it after the same checks (no sign, spaces,
// hexadecimal or words before the digits).
bool ParseRadius(std::string_view text, float& radius) {
#ifdef __EMSCRIPTEN__
  if (text.empty() ||
      !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
    return false;
  // Looks at the second character because strtof would read "0x10" as hexadecimal 16.
  if (text.size() > 1 && text[1] != '.' && !std::isdigit(static_cast<unsigned char>(text[1])) &&
      text[1] != 'e' && text[1] != 'E')
    return false;
  // strtof needs a terminating zero, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  radius = std::strtof(copy.c_str(), &end);
  return end == copy.c_str() + copy.size();
#else
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), radius);
  // Both checks matter: "24px" parses without an error but stops at the 'p'.
  return ec == std::errc() && end == text.data() + text.size();
#endif
}

}  // namespace

bool Sprite::FromName(std::string_view name, Sprite& out, std::string& error) {
  if (name.empty()) {
    out = None();
    return true;
  }
  if (name == "Circle") {
    out = Circle();
    return true;
  }
  // The prefix is reserved: "RoundedRectangle.png" is reported as an error and does not fall
  // through to the file names.
  if (name.starts_with(kRounded)) {
    std::string_view rest = name.substr(kRounded.size());
    if (rest.empty()) {
      out = RoundedRect();
      return true;
    }
    float radius = 0.0f;
    if (rest.front() == ':') {
      rest.remove_prefix(1);
      // from_chars accepts a minus sign, so "-4" is parsed and then refused by the range check.
      if (ParseRadius(rest, radius) && radius >= 0.0f) {
        out = RoundedRect(radius);
        return true;
      }
    }
    error = "sprite '" + std::string(name) +
            "' is not a rounded rectangle with a radius (write RoundedRect:24)";
    return false;
  }
  if (!IsPlainFileName(name)) {
    error = "sprite '" + std::string(name) +
            "' is not a picture name (letters, digits, '_', '-', '.' and spaces, no folders)";
    return false;
  }
  out = File(std::string(name));
  return true;
}

std::string Sprite::Name() const {
  switch (kind) {
    case Kind::None:
      return "";
    case Kind::Circle:
      return "Circle";
    case Kind::RoundedRect: {
      // std::to_string writes six decimals: 24 gives "24.000000", which loses its zeros to become
      // "24." and then its point; 2.5 ends as "2.5".
      std::string radius = std::to_string(cornerRadius);
      radius.erase(radius.find_last_not_of('0') + 1);
      if (radius.back() == '.') radius.pop_back();
      return std::string(kRounded) + ":" + radius;
    }
    case Kind::File:
      return file;
  }
  return "";
}

}  // namespace engine
