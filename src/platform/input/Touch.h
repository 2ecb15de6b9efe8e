#pragma once

#include "platform/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during the current frame. Positions are in pixels, origin at the
// bottom left.
struct Touch {
  int fingerId = -1;  // small and stable while the finger is down; reused once it is lifted
  TouchPhase phase = TouchPhase::Canceled;
  Vector2 position;
  Vector2 deltaPosition;  // movement since the previous frame
};

}  // namespace engine
