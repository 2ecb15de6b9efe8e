#pragma once

#include "platform/sdk/WebClient.h"

namespace engine {

// The desktop web client, on libcurl. Only http and https addresses are requested; addresses on
// this machine never go through a proxy.
class CurlWebClient final : public WebClient {
 public:
  explicit CurlWebClient(WebClientSettings settings = {});
  WebResponse OpenRead(const std::string& address) override;
};

}  // namespace engine
