#pragma once

#include "platform/math/Vector2.h"

namespace engine {

// Pressed, held and released state of one button or key for the current frame.
struct ButtonState {
  bool down = false;  // went down during this frame
  bool held = false;  // is down at the end of this frame's input
  bool up = false;    // went up during this frame
};

// One pointer (the mouse's button 0 or a finger) as a reader sees it this frame.
struct PointerState {
  ButtonState button;
  Vector2 position;      // where it is now (the mouse also moves while not pressed)
  Vector2 downPosition;  // where it went down, when button.down
  Vector2 upPosition;    // where it went up, when button.up
  Vector2 heldDelta;     // movement during this frame while pressed
};

}  // namespace engine
