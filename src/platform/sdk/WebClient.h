#pragma once

#include <chrono>
#include <string>

namespace engine {

struct WebClientSettings {
  // Any reliable public page serves: the internet check only needs an answer from it.
  std::string referenceAddress = "https://www.google.com";
  // Bounds the whole check in wall-clock time, name resolution, connection and response alike.
  // The check runs on the main thread, so it stays below a second.
  std::chrono::milliseconds timeout{800};
};

// What opening a read stream came to.
struct WebResponse {
  bool answered = false;  // the server sent a response, whatever its status
  long status = 0;        // the HTTP status, when answered
  std::string error;      // why there was no answer
};

// The platform's web client. Main thread only: a request blocks until it is answered or its
// time-out runs out, and never longer.
class WebClient {
 public:
  explicit WebClient(WebClientSettings settings = {}) : settings_(std::move(settings)) {}
  virtual ~WebClient() = default;
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  const WebClientSettings& Settings() const { return settings_; }
  void SetSettings(WebClientSettings settings) { settings_ = std::move(settings); }

  // Opens a read stream on `address` and closes it again without reading the body.
  virtual WebResponse OpenRead(const std::string& address) = 0;

  // The internet check: true when the reference address answers. Logs one line when it does not.
  bool HasInternetConnection();

 private:
  WebClientSettings settings_;
};

}  // namespace engine
