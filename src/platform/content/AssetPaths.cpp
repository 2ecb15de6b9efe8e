/*
 * Picks and remembers the assets folder, and checks relative names by their text alone. The folder
 * sits in one static optional that Configure overwrites and Root fills on first use.
 */
#include "platform/content/AssetPaths.h"

#include <cstdlib>
#include <optional>

#include "platform/core/AppInfo.h"
#include "platform/core/Statics.h"

namespace engine {

namespace {

std::optional<std::filesystem::path>& Configured() {
  static std::optional<std::filesystem::path> root;
  return root;
}

}  // namespace

std::filesystem::path AssetPaths::Resolve(const std::string& option) {
  if (!option.empty()) return option;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("BRINDLOW_ASSETS"); env && *env) return env;
  return AppInfo::Get().assetsRoot;
}

const std::filesystem::path& AssetPaths::Configure(const std::string& option) {
  // The hook empties the stored folder, after which Root resolves it afresh.
  Statics::Register("AssetPaths", [] { Configured().reset(); });
  Configured() = Resolve(option);
  return *Configured();
}

const std::filesystem::path& AssetPaths::Root() {
  if (!Configured()) Configured() = Resolve();
  return *Configured();
}

bool AssetPaths::IsInside(std::string_view relative) {
  if (relative.empty() || relative.find('\0') != std::string_view::npos) return false;
  const std::filesystem::path path(relative);
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  // Whole path parts are compared, so "a/../b" is refused while "a..b" passes.
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

}  // namespace engine
