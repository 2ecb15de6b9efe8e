#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace engine {

struct Resolved {
  std::vector<std::string> addresses;  // numeric, IPv6 ones in brackets
  std::string error;                   // why there are none
};

// Looks up the addresses of `host` and gives up at `deadline`, whatever the name server does.
// The lookup runs on a thread of its own, which is left to finish by itself when it overruns:
// the system resolver cannot be cancelled. With `nameServer` ("127.0.0.1:53") the IPv4
// addresses are asked of that server directly instead of the system's resolver.
Resolved ResolveBefore(const std::string& host, const std::string& nameServer,
                       std::chrono::steady_clock::time_point deadline);

}  // namespace engine
