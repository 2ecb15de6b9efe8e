#pragma once

#include <string_view>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector3.h"

namespace engine {

// What the game reads of the player's input this frame, from the current engine's
// InputSystem; without one everything reads as untouched. Pointer positions are in pixels with
// the origin at the bottom left. Mouse button 0 is the primary pointer: the pointer that owns
// the aim (the mouse's button 0 or the first finger down on the play area; see
// PointerOwnership). Presses the UI owns never show here.
class Input {
 public:
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // The primary pointer's position (z is 0).
  static Vector3 mousePosition();
  // The mouse wheel's turn this frame, in notches (y > 0: away from the user).
  static Vector2 mouseScrollDelta();

  // The play area's fingers, the aiming one and any others (none the UI owns, none while a
  // panel is open).
  static int touchCount();
  // Touch `index` of this frame, 0 <= index < touchCount(); out of range it logs and returns a
  // touch with fingerId -1.
  static Touch GetTouch(int index);

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // "Mouse X" / "Mouse Y": pointer movement while pressed, in pixels x 0.1.
  // "Horizontal" / "Vertical": -1, 0 or 1 from the arrow keys and WASD.
  static float GetAxis(std::string_view name);
};

}  // namespace engine
