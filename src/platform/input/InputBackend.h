#pragma once

#include <vector>

#include "platform/input/InputEvent.h"

namespace engine {

// Where input comes from: the SDL window, or a script (tests and the autoplay bot).
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Appends the events that belong to the frame about to start, oldest first.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
