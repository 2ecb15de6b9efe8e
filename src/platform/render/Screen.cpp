/*
 * Keeps the screen size in an engine service shared by the getters and SetSize.
 */
#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/core/EngineService.h"

namespace engine {
namespace {

struct ScreenSize {
  glm::ivec2 pixels{Screen::kDefaultWidth, Screen::kDefaultHeight};
};

glm::ivec2& Current() {
  return EngineService<ScreenSize>().pixels;
}

}  // namespace

int Screen::width() {
  return Current().x;
}

int Screen::height() {
  return Current().y;
}

glm::ivec2 Screen::size() {
  return Current();
}

void Screen::SetSize(int width, int height) {
  // A size of 0 x 720 is stored as 1 x 720, so code dividing by either side never meets zero.
  Current() = {std::max(width, 1), std::max(height, 1)};
}

}  // namespace engine
