#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Where the authored content lives.
class AssetPaths {
 public:
  // The assets folder: `option` (the --assets argument) when given, else $BRINDLOW_ASSETS,
  // else the folder the app named at start-up (AppInfo).
  static std::filesystem::path Resolve(const std::string& option = {});
  // Fixes the app's assets folder from the --assets argument; the app calls it once at start-up.
  static const std::filesystem::path& Configure(const std::string& option);
  // The app's assets folder (the default resolution until Configure is called).
  static const std::filesystem::path& Root();

  // Whether `relative` names a file inside the assets folder: relative, with no ".." step.
  // Content files name other files this way; anything else could reach outside the folder.
  static bool IsInside(std::string_view relative);
};

}  // namespace engine
