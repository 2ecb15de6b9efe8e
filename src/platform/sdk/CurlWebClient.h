#pragma once

#include "platform/sdk/WebClient.h"

namespace engine {

// The desktop web client, on libcurl. Only http and https addresses are requested; addresses on
// this machine never go through a proxy. The time-out bounds the whole request in wall-clock
// time, name resolution included.
class CurlWebClient final : public WebClient {
 public:
  // An empty `nameServer` leaves names to the system's resolver; "ADDRESS[:PORT]" asks that DNS
  // server for IPv4 addresses directly.
  explicit CurlWebClient(WebClientSettings settings = {}, std::string nameServer = {});
  WebResponse OpenRead(const std::string& address) override;

 private:
  std::string nameServer_;
};

}  // namespace engine
