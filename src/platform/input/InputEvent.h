#pragma once

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace engine {

// One raw happening reported by an input back end, in the order it happened.
struct InputEvent {
  enum class Type {
    MouseDown,    // `button` pressed at `position`
    MouseUp,      // `button` released at `position`
    MouseMove,    // the mouse is now at `position`
    TouchDown,    // finger `finger` touched at `position`
    TouchMove,    // finger `finger` is now at `position`
    TouchUp,      // finger `finger` lifted at `position`
    TouchCancel,  // finger `finger` was taken away by the system
    KeyDown,
    KeyUp,
    ReleaseAll,  // the window lost focus: everything held is let go
    Wheel,       // the mouse wheel turned by `position` (y > 0: away from the user)
  };

  Type type = Type::MouseMove;
  Vector2 position;  // pixels, origin at the bottom left
  int button = 0;    // mouse: 0 left, 1 right, 2 middle
  int finger = 0;    // touch: the back end's small finger id
  KeyCode key = KeyCode::None;

  static InputEvent Mouse(Type type, Vector2 position, int button = 0) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.button = button;
    return e;
  }
  static InputEvent Finger(Type type, int finger, Vector2 position) {
    InputEvent e;
    e.type = type;
    e.finger = finger;
    e.position = position;
    return e;
  }
  static InputEvent Key(Type type, KeyCode key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
  }
};

}  // namespace engine
