#pragma once

#include <functional>
#include <string>

namespace engine {

// Every class with static state registers how to put it back to its app-start defaults, so
// the app starts clean and each test can start from a fresh app.
class Statics {
 public:
  static void Register(std::string owner, std::function<void()> resetToDefaults);
  static void ResetAll();
  static bool IsRegistered(const std::string& owner);
};

}  // namespace engine
