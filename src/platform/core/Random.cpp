#include "platform/core/Random.h"

#include <cmath>

namespace engine {
namespace {

// The high and low halves of the 128-bit product a * b.
struct Wide {
  uint64_t high, low;
};
Wide Multiply(uint64_t a, uint64_t b) {
  const uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32;
  const uint64_t bLow = b & 0xffffffffu, bHigh = b >> 32;
  const uint64_t lowLow = aLow * bLow;
  const uint64_t highLow = aHigh * bLow;
  const uint64_t lowHigh = aLow * bHigh;
  const uint64_t middle = (lowLow >> 32) + (highLow & 0xffffffffu) + lowHigh;
  return {aHigh * bHigh + (highLow >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & 0xffffffffu)};
}

// An even draw in [0, count) from the raw 64-bit output, count >= 1. Written out here rather
// than taken from <random>, whose distributions differ between standard libraries: a seed must
// give the same game everywhere. Multiply-and-shift with rejection of the uneven low part
// (Lemire's method), the same values libstdc++ draws, so recorded runs keep their outcomes.
uint64_t Below(std::mt19937_64& generator, uint64_t count) {
  Wide product = Multiply(generator(), count);
  if (product.low < count) {
    const uint64_t threshold = (0 - count) % count;
    while (product.low < threshold) product = Multiply(generator(), count);
  }
  return product.high;
}

}  // namespace

std::mt19937_64& Random::Generator() {
  static std::mt19937_64 generator{20261222};
  return generator;
}

void Random::InitState(uint64_t seed) {
  Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto count = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<int64_t>(minInclusive) +
                          static_cast<int64_t>(Below(Generator(), count)));
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  // Draw in [0, 1] inclusive: 2^24 + 1 evenly spaced values.
  constexpr uint64_t kSteps = uint64_t{1} << 24;
  const float t = static_cast<float>(Below(Generator(), kSteps + 1)) / static_cast<float>(kSteps);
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
