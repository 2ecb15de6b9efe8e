#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace engine {

struct Resolved {
  std::vector<std::string> addresses;  // numeric, IPv6 ones in brackets
  std::string error;                   // why there are none
};

// Looks up the addresses of `host` with the system's resolver and gives up at `deadline`,
// whatever the name server does. The lookup runs on a thread of its own, which is left to finish
// by itself when it overruns: the system resolver cannot be cancelled.
Resolved ResolveBefore(const std::string& host, std::chrono::steady_clock::time_point deadline);

}  // namespace engine
