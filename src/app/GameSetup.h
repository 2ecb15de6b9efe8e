#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/GraphicsDevice.h"

union SDL_Event;

namespace app {

// The content folder: --assets, else $BRINDLOW_ASSETS, else the source tree's assets/.
std::filesystem::path ResolveAssetsDirectory(const std::string& option);

// Registers the game's statics, components and build scenes with a new engine, and its
// systems: input, physics, rendering (on `device`, or a null device), UI.
bool SetUpGame(engine::Engine& engine, const std::filesystem::path& assets,
               engine::GraphicsDevice* device);

// Hands a window event to the input system.
void ForwardEvent(engine::Engine& engine, const SDL_Event& event);

}  // namespace app
