#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/GraphicsDevice.h"

union SDL_Event;
struct SDL_Window;

namespace app {

// The content folder: --assets, else $BRINDLOW_ASSETS, else the source tree's assets/.
std::filesystem::path ResolveAssetsDirectory(const std::string& option);

// Registers the game's statics, components and build scenes with a new engine, and its
// systems: input, physics, rendering (on `device`, or a null device), UI.
// Input comes from `window` (SDL events) or, without one, from a scripted back end.
bool SetUpGame(engine::Engine& engine, const std::filesystem::path& assets,
               engine::GraphicsDevice* device, SDL_Window* window);

// Hands a window event to the input system.
void ForwardEvent(const SDL_Event& event);

}  // namespace app
