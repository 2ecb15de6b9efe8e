#pragma once

#include <string>
#include <string_view>

namespace engine {

// The platform's open-URL call: browser, store or mail application. Only http, https and mailto
// addresses are handed on; anything else is refused with one log line.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // True when the address was handed to the platform.
  bool OpenUrl(std::string_view url);

  // Why the address would be refused; empty when it may be opened.
  static std::string WhyRefused(std::string_view url);

 protected:
  // Receives only addresses that passed the check.
  virtual bool Launch(const std::string& url) = 0;
};

}  // namespace engine
