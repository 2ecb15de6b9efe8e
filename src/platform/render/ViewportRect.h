#pragma once

namespace engine {

// The part of the screen a camera draws into, in viewport space ([0, 1]², origin bottom left).
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

}  // namespace engine
