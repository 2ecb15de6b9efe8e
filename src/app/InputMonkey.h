#pragma once

#include <cstdint>
#include <random>

namespace app {

// Random play for soak runs (--monkey): taps, drags, holds, second fingers and keys, fed through
// the scripted input back end over whatever is on screen, menus and play alike. The same seed
// gives the same input.
class InputMonkey {
 public:
  explicit InputMonkey(uint64_t seed) : random_(seed) {}

  // Queues the next gesture once the last one is delivered.
  void BeforeFrame();

 private:
  int Below(int n) { return static_cast<int>(random_() % static_cast<uint64_t>(n)); }

  std::mt19937_64 random_;
};

}  // namespace app
