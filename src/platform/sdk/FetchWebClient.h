#pragma once

#include <map>
#include <string>

#include "platform/sdk/WebClient.h"

namespace engine {

// The browser build's web client, on emscripten_fetch. The browser cannot block its main thread
// on a request, so a request is asynchronous: OpenRead starts one (unless one to the address is
// still under way) and returns the last answer the address gave. Before the first answer, and
// whenever the browser reports no network, it answers from navigator.onLine. A request that
// outlasts the time-out is aborted and counts as no answer. Only http and https addresses, or
// addresses relative to the page, are requested; other origins answer only with CORS.
class FetchWebClient final : public WebClient {
 public:
  explicit FetchWebClient(WebClientSettings settings = {});
  ~FetchWebClient() override;
  WebResponse OpenRead(const std::string& address) override;

  struct Request;  // one address's request under way and its last answer

 private:
  std::map<std::string, Request*> requests_;
};

}  // namespace engine
