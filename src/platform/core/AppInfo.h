#pragma once

#include <filesystem>
#include <string>

namespace engine {

// What the app tells the engine about itself before anything runs: its version and the folder
// its content ships in. The engine knows neither on its own, so the binary can live anywhere.
struct AppInfo {
  std::string version;
  // The assets folder to use when neither --assets nor $BRINDLOW_ASSETS names one.
  std::filesystem::path assetsRoot;

  // Set once at start-up by the app (and by the test programs); read by the platform layer.
  static void Set(AppInfo info);
  static const AppInfo& Get();
};

}  // namespace engine
