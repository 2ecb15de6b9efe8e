#pragma once

#include <cstdint>
#include <random>

#include "platform/math/Vector3.h"

namespace engine {

// The one random generator of the app; seed it to replay a run.
class Random {
 public:
  static void InitState(uint64_t seed);
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  static float value();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  // The raw generator, whose output sequence the standard fixes. Draw through the functions
  // above: <random>'s distributions differ between standard libraries, so a seed would not
  // replay the same game everywhere.
  static std::mt19937_64& Generator();
};

}  // namespace engine
