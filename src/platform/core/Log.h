#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's log: plain lines without levels. Lines go to stderr (so stdout stays free for
// machine-readable output) and are kept in memory so tests can read what was logged.
class Log {
 public:
  static void Write(std::string_view line);
  static const std::vector<std::string>& Lines();
  static bool Contains(std::string_view fragment);
  static void Clear();
  // Tests and headless tools may silence the stderr echo; lines are still recorded.
  static void SetEcho(bool echo);
};

}  // namespace engine
