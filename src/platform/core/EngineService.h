#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Statics.h"

namespace engine {

// The running engine's T (see Engine::Service): a new engine starts from a default-made T, so an
// app start and each test's fresh engine begin at the defaults. Code that runs with no engine
// at all (a library's own unit tests) gets a detached T. Under a non-null `owner`,
// Statics::ResetAll also puts the running engine's T and the detached one back to default-made
// ones, as an app start does.
template <typename T>
T& EngineService(const char* owner) {
  static T detached;
  static const bool registered = [owner] {
    if (owner)
      Statics::Register(owner, [] {
        detached = T();
        if (Engine* engine = Engine::Current()) engine->Service<T>() = T();
      });
    return true;
  }();
  (void)registered;
  if (Engine* engine = Engine::Current()) return engine->Service<T>();
  return detached;
}

}  // namespace engine
