/*
 * Reads and adjusts the clock of the current engine, which must exist before any call here.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace engine {
namespace {
Clock& C() {
  return Engine::Current()->clock();
}
}  // namespace

float Time::deltaTime() {
  return C().deltaTime;
}
float Time::unscaledDeltaTime() {
  return C().unscaledDeltaTime;
}
float Time::time() {
  // The clock accumulates in double; only the returned value is narrowed to float.
  return static_cast<float>(C().time);
}
float Time::unscaledTime() {
  return static_cast<float>(C().unscaledTime);
}
float Time::timeScale() {
  return C().timeScale;
}
void Time::SetTimeScale(float scale) {
  // Negative scales become 0, so scaled time can stop but not be set to run backwards.
  C().timeScale = scale < 0.0f ? 0.0f : scale;
}
float Time::fixedDeltaTime() {
  return C().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float step) {
  // A zero or negative step is ignored and the previous one stays.
  if (step > 0.0f) C().fixedDeltaTime = step;
}
float Time::fixedTime() {
  return static_cast<float>(C().fixedTime);
}
float Time::realtimeSinceStartup() {
  return static_cast<float>(C().unscaledTime);
}
uint64_t Time::frameCount() {
  return C().frameCount;
}

}  // namespace engine
