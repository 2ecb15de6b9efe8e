/*
 * Encodes text for URLs byte by byte and extracts a lower-case scheme for comparison.
 */
#include "platform/sdk/UrlEscape.h"

#include <cctype>

namespace engine {

std::string EscapeUrl(std::string_view text, SpaceEscape spaces) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  // Worst case: each byte becomes three characters.
  escaped.reserve(text.size() * 3);
  for (char c : text) {
    // Character functions need a non-negative value, and the shift below needs the plain byte.
    auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      escaped += c;
    } else if (c == ' ' && spaces == SpaceEscape::Plus) {
      escaped += '+';
    } else {
      escaped += '%';
      // High half first: the UTF-8 bytes C3 A9 become "%C3%A9".
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xF];
    }
  }
  return escaped;
}

std::string UrlScheme(std::string_view url) {
  // A scheme is a letter followed by letters, digits, "+", "-" or ".", ended by ":".
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    auto c = static_cast<unsigned char>(url[i]);
    bool allowed =
        std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    // A colon later in the text does not make a scheme: "/path:1" fails at the slash.
    if (!allowed) return {};
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

}  // namespace engine
