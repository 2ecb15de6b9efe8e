#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"

namespace app {

// The content folder: --assets, else $BRINDLOW_ASSETS, else the source tree's assets/.
std::filesystem::path ResolveAssetsDirectory(const std::string& option);

// Registers the game's statics, components and build scenes with a new engine.
bool SetUpGame(engine::Engine& engine, const std::filesystem::path& assets);

}  // namespace app
