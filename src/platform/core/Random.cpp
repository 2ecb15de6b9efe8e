#include "platform/core/Random.h"

#include <cmath>

namespace engine {

std::mt19937_64& Random::Generator() {
  static std::mt19937_64 generator{20261222};
  return generator;
}

void Random::InitState(uint64_t seed) {
  Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  // Draw in [0, 1] inclusive: 2^24 + 1 evenly spaced values.
  constexpr uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<uint32_t> d(0, kSteps);
  float t = static_cast<float>(d(Generator())) / static_cast<float>(kSteps);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::value() {
  return Range(0.0f, 1.0f);
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    float sqr = v.sqrMagnitude();
    if (sqr > 1e-4f && sqr <= 1.0f) return v / std::sqrt(sqr);
  }
}

Vector3 Random::insideUnitSphere() {
  return onUnitSphere() * std::cbrt(value());
}

}  // namespace engine
