#pragma once

#include <string>

namespace engine {

// Facts about the device the app runs on, filled in by the app as its back ends start.
struct SystemInfo {
  // The graphics API version text of the device ("OpenGL ES 3.0 ...", or "none" without one).
  static inline std::string graphicsDeviceVersion = "none";
};

}  // namespace engine
