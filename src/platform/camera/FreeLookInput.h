#pragma once

#include <functional>

namespace engine {

// Where the orbit rig reads the player's drag: an input axis by name ("Mouse X", "Mouse Y")
// and whether the primary pointer is held. The app points it at its input layer; tests script
// it. Until it is set, the rig gets no input and stays where it is authored.
class FreeLookInput {
 public:
  using AxisReader = std::function<float(const char* axisName)>;
  using HeldReader = std::function<bool()>;

  static void Set(AxisReader axis, HeldReader pointerHeld);
  // Back to no input (the app-start state).
  static void Reset();

  static float Axis(const char* axisName);
  static bool PointerHeld();
};

}  // namespace engine
