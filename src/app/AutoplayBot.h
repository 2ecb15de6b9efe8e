#pragma once

#include <string>

#include "platform/core/Engine.h"

namespace app {

// Plays the game through scripted input only, for a number of level attempts, and prints one
// JSON line per attempt on stdout:
// {"level":L,"result":"won"|"lost","multiplier":X,"coins":C,"frames":F}.
class AutoplayBot {
 public:
  explicit AutoplayBot(int attempts) : attemptsLeft_(attempts) {}

  // Before each frame: queues this frame's input.
  void BeforeFrame(engine::Engine& engine);
  // After each frame: watches how the attempt goes.
  void AfterFrame(engine::Engine& engine);
  bool Finished() const { return attemptsLeft_ <= 0; }

 private:
  int attemptsLeft_;
};

}  // namespace app
