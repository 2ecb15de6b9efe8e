#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/LaunchDirector.h"
#include "app/RunHooks.h"
#include "app/StartupProbe.h"
#include "platform/content/ContentPrefetch.h"
#include "platform/store/SettingsStore.h"

namespace engine {
class Engine;
}

namespace app {

class AutoplayBot;
class Display;

// One run of the game, from start-up to the last frame: the saved settings, the window, the
// engine and the frame loop's helpers. It lives on the heap so the browser's frame loop, which
// returns to the page after every frame, can keep it between frames.
class GameSession {
 public:
  explicit GameSession(const Options& options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Opens everything the options ask for and starts loading the first scene. False when the run
  // cannot begin (the reason is printed); Finish then gives the status.
  bool Start();
  // True when the frames run in real time in a window on screen.
  bool Windowed() const;

  // One frame in the window; false once the run is over (window closed, quit, load error,
  // bot finished, --frames reached).
  bool WindowFrame();
  // Runs the frames of fixed length with no window on screen: headless runs and screenshots.
  void RunFixedFrames();

  // Closes the run: the recording, the printed state. Returns the process exit status.
  int Finish();

  engine::Engine* engine() { return engine_.get(); }

 private:
  void StepFrame(float delta);

  Options options_;
  RunHooks hooks_;
  int status_ = 0;
  bool started_ = false;
  std::filesystem::path assets_;
  std::optional<engine::SettingsStore> store_;
  std::optional<engine::SettingsStore::CurrentScope> useStore_;
  std::optional<engine::ContentPrefetch> prefetch_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<AutoplayBot> bot_;
  std::optional<LaunchDirector> director_;
  StartupProbe probe_;
  // The window loop's clock and state.
  std::uint64_t lastCounter_ = 0;
  bool minimised_ = false;
  bool windowOpen_ = true;
  int windowFrames_ = 0;
};

}  // namespace app
