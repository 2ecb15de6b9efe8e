/*
 * Tracks whether the internet answers, with at most one check awaited at a time. Refresh and Poll
 * start checks, and Take later collects the answer on the caller's thread, so only Pending needs a
 * lock.
 */
#include "platform/sdk/Connectivity.h"

#include <mutex>
#include <utility>

#include "platform/core/Log.h"

namespace engine {

// Where a check's thread leaves its answer; shared, so a check that outlives its state writes
// into live memory.
struct Connectivity::Pending {
  std::mutex mutex;
  std::optional<WebResponse> response;
};

void Connectivity::Refresh(WebClient& web, Clock::time_point now) {
  Take(now);
  if (pending_) return;
  auto pending = std::make_shared<Pending>();
  pending_ = pending;
  web.CheckConnectionAsync([pending](WebResponse response) {
    const std::lock_guard lock(pending->mutex);
    pending->response = std::move(response);
  });
  // Collects at once an answer the client gave during the call itself.
  Take(now);
}

void Connectivity::Poll(WebClient& web, Clock::time_point now) {
  Take(now);
  // With no interval set, Poll only collects answers. The interval runs from the last answer, not
  // from the start of the check.
  if (interval_ && !pending_ && (!answeredAt_ || now - *answeredAt_ >= *interval_))
    Refresh(web, now);
}

void Connectivity::Forget() {
  // A check still running writes into its own Pending, so its late answer is ignored.
  pending_.reset();
  state_ = State::Unknown;
  answeredAt_.reset();
}

void Connectivity::Take(Clock::time_point now) {
  if (!pending_) return;
  std::optional<WebResponse> response;
  {
    const std::lock_guard lock(pending_->mutex);
    response = std::move(pending_->response);
  }
  if (!response) return;
  pending_.reset();
  for (const std::string& note : response->notes) Log::Write(note);
  if (!response->answered) Log::Write("Internet check failed: " + response->error);
  state_ = response->answered ? State::Online : State::Offline;
  answeredAt_ = now;
}

}  // namespace engine
