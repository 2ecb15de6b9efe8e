#pragma once

#include <vector>

#include "platform/sdk/Vibration.h"

namespace engine {

// The vibration of tests: records each request; the standard vibration is recorded as -1.
class ScriptedVibration final : public Vibration {
 public:
  static constexpr int kStandard = -1;

  void Vibrate(int milliseconds) override { pulses_.push_back(milliseconds); }
  void VibrateStandard() override { pulses_.push_back(kStandard); }

  const std::vector<int>& Pulses() const { return pulses_; }
  void Clear() { pulses_.clear(); }

 private:
  std::vector<int> pulses_;
};

}  // namespace engine
