#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/UrlOpener.h"

namespace engine {

// Hands addresses to the desktop through SDL's open-URL call, which starts the desktop's opener
// program without a shell. With a spawner, the opener program is started through it instead,
// the address as one element of the argument vector. Either way nothing in the address is ever
// read as a command.
class DesktopUrlOpener final : public UrlOpener {
 public:
  // Starts the program of argv[0] (searched on PATH) with argv; true when it started.
  using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

  // Without a spawner: SDL_OpenURL.
  explicit DesktopUrlOpener(Spawner spawner = {}, std::string opener = "xdg-open");

  std::vector<std::string> CommandFor(const std::string& url) const { return {opener_, url}; }

  // posix_spawnp with standard input from /dev/null; a helper thread reaps the child.
  static bool SpawnDetached(const std::vector<std::string>& argv);

 protected:
  bool Launch(const std::string& url) override;

 private:
  Spawner spawner_;
  std::string opener_;
};

}  // namespace engine
