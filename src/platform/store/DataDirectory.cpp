/*
 * Chooses the data directory: an explicit option first, then XDG_DATA_HOME, then a fixed path
 * under the home directory. Nothing is created here.
 */
#include "platform/store/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

std::filesystem::path HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // No HOME (a service or a stripped environment): ask the user database.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A missing user entry also returns 0, hence the test of found. Its strings live in buffer, and
  // the returned path copies them.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir)
    return found->pw_dir;
  return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    std::filesystem::path base(xdg);
    // A relative value is ignored and the home directory is used.
    if (base.is_absolute()) return base / "brindlow";
  }
  return HomeDirectory() / ".local" / "share" / "brindlow";
}

std::filesystem::path ResolveDataDirectory(std::string_view dataDirOption) {
  if (!dataDirOption.empty()) return std::filesystem::path(std::string(dataDirOption));
  return DefaultDataDirectory();
}

}  // namespace engine
