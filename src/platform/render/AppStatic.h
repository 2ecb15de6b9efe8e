#pragma once

#include "platform/core/Statics.h"

namespace engine {

// The one process-wide T of the render layer, registered on first use with Statics under
// `owner`, so that an app start (Statics::ResetAll) puts it back to a default-made T.
template <typename T>
T& AppStatic(const char* owner) {
  static T value;
  static const bool registered = [owner] {
    Statics::Register(owner, [] { value = T(); });
    return true;
  }();
  (void)registered;
  return value;
}

}  // namespace engine
