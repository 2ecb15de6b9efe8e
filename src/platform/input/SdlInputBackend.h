#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/input/InputBackend.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

// Input from SDL. The app hands every SDL_Event to HandleEvent(); the events gathered since the
// last frame are that frame's. Positions become drawable pixels (a high-DPI window has more
// pixels than window units) with the origin at the bottom left. SDL's touch-made mouse events
// are dropped: fingers arrive as touches and drive the pointer themselves.
class SdlInputBackend final : public InputBackend {
 public:
  // With a window, its sizes are read at every event; without, SetViewSize() gives them.
  explicit SdlInputBackend(SDL_Window* window = nullptr) : window_(window) {}

  // The window in window units and its drawable area in pixels.
  void SetViewSize(Vector2 windowSize, Vector2 drawableSize);

  // True when the event was input and was taken.
  bool HandleEvent(const SDL_Event& event);
  void Poll(std::vector<InputEvent>& out) override;

 private:
  void RefreshViewSize();
  Vector2 FromWindow(float x, float y) const;
  Vector2 FromNormalised(float x, float y) const;
  int FingerFor(int64_t touch, int64_t finger, bool create);
  void ReleaseFinger(int64_t touch, int64_t finger);

  SDL_Window* window_;
  Vector2 windowSize_{540, 960};
  Vector2 drawableSize_{540, 960};
  std::vector<InputEvent> pending_;
  std::map<std::pair<int64_t, int64_t>, int> fingers_;  // SDL touch and finger -> small id
};

}  // namespace engine
