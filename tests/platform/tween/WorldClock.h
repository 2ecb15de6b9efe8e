#pragma once

#include <cmath>

#include "support/TestWorld.h"

// Steps a test world to given times, in seconds since the clock was made.
class WorldClock {
 public:
  explicit WorldClock(testing_support::TestWorld& world) : world_(world) {}

  void AdvanceTo(float seconds) {
    const long target = std::lround(seconds / testing_support::TestWorld::kFrameTime);
    world_.Step(static_cast<int>(target - frames_));
    frames_ = target;
  }

 private:
  testing_support::TestWorld& world_;
  long frames_ = 0;
};
