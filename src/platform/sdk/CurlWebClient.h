#pragma once

#include "platform/sdk/WebClient.h"

namespace engine {

// The desktop web client, on libcurl. Only http and https addresses are requested; addresses on
// this machine never go through a proxy. The time-out bounds the whole request in wall-clock
// time, name resolution included. libcurl is loaded on the first request, not at start; when it
// is not installed, one log line says so and every request fails with that reason. The
// asynchronous check runs on a thread of its own, which works on copies of the settings, so the
// client may go away while a check is under way.
class CurlWebClient final : public WebClient {
 public:
  // `library` is the shared library loaded for the requests.
  explicit CurlWebClient(WebClientSettings settings = {}, std::string library = "libcurl.so.4");
  WebResponse OpenRead(const std::string& address) override;
  void CheckConnectionAsync(std::function<void(WebResponse)> done) override;

  // Waits, at most `patience`, for the asynchronous checks still under way: the process should
  // not exit while one is inside libcurl, whose TLS library cleans up at exit.
  static void WaitForChecks(std::chrono::milliseconds patience);

 private:
  std::string library_;
};

}  // namespace engine
