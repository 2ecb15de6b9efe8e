#pragma once

#include <cstdint>
#include <random>

#include "platform/math/Vector2.h"

namespace engine {
class ScriptedInputBackend;
}

namespace app {

// Random play for soak runs (--monkey): taps, drags, holds, second fingers (also put down and
// lifted during a finger's drag) and keys, fed through the scripted input back end over whatever
// is on screen, menus and play alike. The same seed gives the same input.
class InputMonkey {
 public:
  explicit InputMonkey(uint64_t seed) : random_(seed) {}

  // Queues the next gesture once the last one is delivered.
  void BeforeFrame();

 private:
  // Finger 0 drags from `from` to `to`; finger 1 goes down at `second` on the way, wanders and
  // lifts before or after finger 0.
  void DragWithASecondFinger(engine::ScriptedInputBackend& script, engine::Vector2 from,
                             engine::Vector2 to, engine::Vector2 second);
  int Below(int n) { return static_cast<int>(random_() % static_cast<uint64_t>(n)); }

  std::mt19937_64 random_;
};

}  // namespace app
