#pragma once

#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/Engine.h"

namespace engine {
class Button;
}

namespace app {

// Carries out the launch options that act on the running game: `--level N` plays level N in
// this run, `--play` presses the play button once the main menu is up, `--input-mode NAME`
// puts the input mode tryout into the game.
class LaunchDirector {
 public:
  explicit LaunchDirector(const Options& options)
      : level_(options.level), play_(options.play), inputMode_(options.inputMode) {}

  // Called after every frame.
  void AfterFrame(engine::Engine& engine);

  // The active button whose click calls `method`, or null.
  static engine::Button* FindButtonCalling(engine::Engine& engine, const std::string& method);

 private:
  std::optional<int> level_;
  bool play_ = false;
  double gameSceneSince_ = -1.0;
  std::string inputMode_;
};

}  // namespace app
