#pragma once

#include <glm/glm.hpp>

namespace engine {

// The size of the screen the game draws to, in pixels. Headless runs keep the portrait default
// of 540 x 960; the app sets it from the window's drawable size every frame.
class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  static int width();
  static int height();
  static glm::ivec2 size();
  // Sizes below one pixel are raised to one.
  static void SetSize(int width, int height);
};

}  // namespace engine
