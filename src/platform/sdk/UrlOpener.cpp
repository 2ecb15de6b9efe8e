/*
 * Screens an address before the platform sees it: OpenUrl asks WhyRefused, logs any reason, and
 * otherwise returns whatever Launch reports.
 */
#include "platform/sdk/UrlOpener.h"

#include "platform/core/Log.h"
#include "platform/sdk/UrlEscape.h"

namespace engine {

std::string UrlOpener::WhyRefused(std::string_view url) {
  if (url.empty()) return "the address is empty";
  // The unsigned cast keeps UTF-8 bytes from comparing as negative and being taken for control
  // characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return "the address contains a control character";
  std::string scheme = UrlScheme(url);
  if (scheme.empty()) return "the address has no scheme";
  // UrlScheme lower-cases its result, so "HTTPS:" matches too.
  if (scheme != "http" && scheme != "https" && scheme != "mailto")
    return "scheme \"" + scheme + "\" is not http, https or mailto";
  return {};
}

bool UrlOpener::OpenUrl(std::string_view url) {
  if (std::string reason = WhyRefused(url); !reason.empty()) {
    Log::Write("Open URL refused: " + reason);
    return false;
  }
  return Launch(std::string(url));
}

}  // namespace engine
