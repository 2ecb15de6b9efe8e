#pragma once

#include <functional>

namespace engine {

// Where the orbit rig reads the player's drag: an input axis by name ("Mouse X", "Mouse Y")
// and whether the primary pointer is held. By default that is the engine's Input; a test or a
// tool may read from elsewhere.
class FreeLookInput {
 public:
  using AxisReader = std::function<float(const char* axisName)>;
  using HeldReader = std::function<bool()>;

  static void Set(AxisReader axis, HeldReader pointerHeld);
  // Back to the engine's Input (the app-start state).
  static void Reset();

  static float Axis(const char* axisName);
  static bool PointerHeld();
};

}  // namespace engine
