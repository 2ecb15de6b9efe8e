#pragma once

#include <cstdlib>
#include <filesystem>

#include "BuildInfo.h"

namespace engine::testing_audio {

inline std::filesystem::path AssetsDir() {
  const char* fromEnvironment = std::getenv("BRINDLOW_ASSETS");
  return fromEnvironment && *fromEnvironment ? fromEnvironment : buildinfo::kAssetsDir;
}

inline std::filesystem::path SoundsDir() {
  return AssetsDir() / "sounds";
}

}  // namespace engine::testing_audio
