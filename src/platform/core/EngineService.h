#pragma once

#include "platform/core/Engine.h"

namespace engine {

// The running engine's T (see Engine::Service): a new engine starts from a default-made T, so an
// app start and each test's fresh engine begin at the defaults. Code that runs with no engine
// at all (a library's own unit tests) gets a detached T, which lives as long as the process.
template <typename T>
T& EngineService() {
  static T detached;
  if (Engine* engine = Engine::Current()) return engine->Service<T>();
  return detached;
}

}  // namespace engine
