#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/UrlOpener.h"

namespace engine {

// Hands addresses to the desktop's opener program. No shell is involved: the address is one
// element of the argument vector, so nothing in it is ever read as a command.
class DesktopUrlOpener final : public UrlOpener {
 public:
  // Starts the program of argv[0] (searched on PATH) with argv; true when it started.
  using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

  explicit DesktopUrlOpener(Spawner spawner = &SpawnDetached, std::string opener = "xdg-open");

  std::vector<std::string> CommandFor(const std::string& url) const { return {opener_, url}; }

  // posix_spawnp with standard input from /dev/null; a helper thread reaps the child.
  static bool SpawnDetached(const std::vector<std::string>& argv);

 protected:
  bool Launch(const std::string& url) override { return spawner_(CommandFor(url)); }

 private:
  Spawner spawner_;
  std::string opener_;
};

}  // namespace engine
