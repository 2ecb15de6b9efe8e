/*
 * Wrapping, angle, easing and noise helpers for floats. Repeat is the base: PingPong and
 * DeltaAngle build on it, and the other angle functions build on DeltaAngle.
 */
#include "platform/math/Mathf.h"

#include <stb_perlin.h>

namespace engine::Mathf {

float Repeat(float t, float length) {
  // Floor rounds down, so negatives wrap upward: -30 with length 360 gives 330. The clamp absorbs
  // rounding error; length must be positive.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // With length 3, t = 4 gives 3 - |4 - 3| = 2.
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) {
  // The result is not wrapped: halfway from 350 to 10 is 360.
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Also unwrapped: 350 towards 10 by 5 gives 355.
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float PerlinNoise(float x, float y) {
  // stb's noise is in about [-1, 1]; the game expects [0, 1].
  return Clamp01(0.5f + 0.5f * stb_perlin_noise3(x, y, 0.0f, 0, 0, 0));
}

}  // namespace engine::Mathf
