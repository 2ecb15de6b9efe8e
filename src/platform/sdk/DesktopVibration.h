#pragma once

#include "platform/sdk/Vibration.h"

namespace engine {

// A desktop has no vibration motor, and a log line for every coin would drown the log: requests
// are only counted.
class DesktopVibration final : public Vibration {
 public:
  void Vibrate(int milliseconds) override {
    if (milliseconds > 0) ++requests_;
  }
  void VibrateStandard() override { ++requests_; }
  int Requests() const { return requests_; }

 private:
  int requests_ = 0;
};

}  // namespace engine
