/*
 * Finds the sounds folder under the assets root, where a non-empty environment variable takes
 * precedence over the source tree's path.
 */
#pragma once

#include <cstdlib>
#include <filesystem>

#include "support/SourceTree.h"

namespace engine::testing_audio {

inline std::filesystem::path AssetsDir() {
  const char* fromEnvironment = std::getenv("BRINDLOW_ASSETS");
  return fromEnvironment && *fromEnvironment ? fromEnvironment : testing_support::kSourceAssetsDir;
}

inline std::filesystem::path SoundsDir() {
  return AssetsDir() / "sounds";
}

}  // namespace engine::testing_audio
