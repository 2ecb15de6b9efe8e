#pragma once

namespace engine {

// What the game asks of the app around it. The app's frame loop ends the run after the frame in
// which the game asked to quit.
class Application {
 public:
  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }
  // A new run (or test) starts without the request.
  static void ResetQuit() { quitRequested_ = false; }

 private:
  static inline bool quitRequested_ = false;
};

}  // namespace engine
