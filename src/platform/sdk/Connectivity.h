#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "platform/sdk/WebClient.h"

namespace engine {

// The device's online state, known at any moment without waiting: checks run off the frame
// (WebClient::CheckConnectionAsync) and their answers are taken on the main thread, by the next
// Poll or Refresh. Main thread only.
class Connectivity {
 public:
  using Clock = std::chrono::steady_clock;
  enum class State { Unknown, Online, Offline };

  // The last answer; Unknown until the first one comes in.
  State state() const { return state_; }
  bool IsOnline() const { return state_ == State::Online; }
  // Whether a check is under way.
  bool Checking() const { return pending_ != nullptr; }

  // Asks for a fresh answer: starts a check unless one is under way. A client that answers at
  // once (the scripted one) has its answer taken before this returns.
  void Refresh(WebClient& web, Clock::time_point now = Clock::now());
  // Takes an answer that came in; with a refresh interval, starts a check once the last answer
  // is that old, or when there has been none.
  void Poll(WebClient& web, Clock::time_point now = Clock::now());
  // Refreshes in the background every `interval`; none (the default) refreshes only when asked.
  void SetRefreshInterval(std::optional<Clock::duration> interval) { interval_ = interval; }
  // Back to Unknown, the check under way forgotten (a new web client).
  void Forget();

 private:
  struct Pending;
  void Take(Clock::time_point now);

  State state_ = State::Unknown;
  std::optional<Clock::time_point> answeredAt_;
  std::optional<Clock::duration> interval_;
  std::shared_ptr<Pending> pending_;
};

}  // namespace engine
