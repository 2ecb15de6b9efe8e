/*
 * Keeps scheduled notifications in call order until CancelAll empties the list; no delay is acted
 * on.
 */
#pragma once

#include <vector>

#include "platform/sdk/LocalNotifications.h"

namespace engine {

// The notifications of tests: the pending list in memory.
class ScriptedLocalNotifications final : public LocalNotifications {
 public:
  void CancelAll() override {
    pending_.clear();
    // Counts calls even when nothing was pending, so a test can see a redundant cancel.
    ++cancelCalls_;
  }
  void Schedule(const LocalNotification& notification) override {
    pending_.push_back(notification);
  }

  const std::vector<LocalNotification>& Pending() const { return pending_; }
  int CancelCalls() const { return cancelCalls_; }

 private:
  std::vector<LocalNotification> pending_;
  int cancelCalls_ = 0;
};

}  // namespace engine
