#pragma once

#include <cstdint>

namespace engine {

// The engine's clock, as the game reads it. Scaled time stops with a time scale of 0; the
// unscaled clock keeps running. Inside FixedUpdate, deltaTime is the fixed step.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  static float fixedTime();
  // Time since the app started, unaffected by the time scale.
  static float realtimeSinceStartup();
  static uint64_t frameCount();
};

// The clock's state, owned by the engine.
struct Clock {
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace engine
