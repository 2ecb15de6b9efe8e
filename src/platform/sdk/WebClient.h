#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct WebClientSettings {
  // Any reliable public page serves: the internet check only needs an answer from it.
  std::string referenceAddress = "https://www.google.com";
  // Bounds the whole check in wall-clock time, name resolution, connection and response alike.
  // The game's checks run off the frame (CheckConnectionAsync), so a slow network has time.
  std::chrono::milliseconds timeout{5000};
};

// What opening a read stream came to.
struct WebResponse {
  bool answered = false;  // the server sent a response, whatever its status
  long status = 0;        // the HTTP status, when answered
  std::string error;      // why there was no answer
  // Lines for the log, written by whoever takes the response on the main thread.
  std::vector<std::string> notes;
};

// The platform's web client. OpenRead blocks until it is answered or its time-out runs out, and
// never longer; the game asks through CheckConnectionAsync, which never blocks the frame. Main
// thread only, except where a client says otherwise.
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

  // The internet check without waiting: `done` gets the reference address's response, maybe on
  // another thread and after the client is gone, so it must only hand the response over. A
  // client whose requests take no time (the scripted one) answers before returning; that is the
  // default. Network clients run the check on a worker (the desktop) or in the platform's own
  // asynchronous mode (the browser's fetch, or its online flag).
  virtual void CheckConnectionAsync(std::function<void(WebResponse)> done);

 private:
  WebClientSettings settings_;
};

}  // namespace engine
