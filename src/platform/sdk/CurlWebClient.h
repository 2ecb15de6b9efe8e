#pragma once

#include "platform/sdk/WebClient.h"

namespace engine {

// The desktop web client, on libcurl. Only http and https addresses are requested; addresses on
// this machine never go through a proxy. The time-out bounds the whole request in wall-clock
// time, name resolution included. libcurl is loaded on the first request, not at start; when it
// is not installed, one log line says so and every request fails with that reason.
class CurlWebClient final : public WebClient {
 public:
  // An empty `nameServer` leaves names to the system's resolver; "ADDRESS[:PORT]" asks that DNS
  // server for IPv4 addresses directly.
  // `library` is the shared library loaded for the requests.
  explicit CurlWebClient(WebClientSettings settings = {}, std::string nameServer = {},
                         std::string library = "libcurl.so.4");
  WebResponse OpenRead(const std::string& address) override;

 private:
  std::string nameServer_;
  std::string library_;
};

}  // namespace engine
