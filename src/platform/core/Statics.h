#pragma once

#include <functional>
#include <string>

namespace engine {

// The game's static state: every game class with static fields (StaticChecks and the like)
// registers how to put them back to their app-start defaults, so the app starts clean and each
// test can start from a fresh app. Engine state is not kept here: it belongs to the running
// engine, and a fresh engine starts from its defaults. Besides the game's statics only the
// start-up configuration that outlives engines registers (the content folder, the in-memory
// settings store).
class Statics {
 public:
  static void Register(std::string owner, std::function<void()> resetToDefaults);
  static void ResetAll();
  static bool IsRegistered(const std::string& owner);
};

}  // namespace engine
