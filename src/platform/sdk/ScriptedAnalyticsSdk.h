/*
 * Records progression events and counts initializations in memory, so a test can run code against
 * the analytics interface and then compare Events() with what it expects.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/sdk/AnalyticsSdk.h"

namespace engine {

// The analytics SDK of tests: keeps every event in memory.
class ScriptedAnalyticsSdk final : public AnalyticsSdk {
 public:
  struct Event {
    ProgressionStatus status;
    std::string version;
    int level;
    bool operator==(const Event&) const = default;
  };

  void Initialize() override { ++initializeCalls_; }
  void ProgressionEvent(ProgressionStatus status, std::string_view version, int level) override {
    // The version is copied because the caller's view may not outlive the call.
    events_.push_back({status, std::string(version), level});
  }

  int InitializeCalls() const { return initializeCalls_; }
  const std::vector<Event>& Events() const { return events_; }
  // Leaves the initialization count as it is.
  void Clear() { events_.clear(); }

 private:
  int initializeCalls_ = 0;
  std::vector<Event> events_;
};

}  // namespace engine
