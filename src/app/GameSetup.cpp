/*
 * Prepares an engine for play in a fixed order: statics and components are registered, the systems
 * installed, then content, animations and materials set up, and the build's scenes come last. The
 * first step that reports failure ends the setup with false; earlier steps are not undone. Later,
 * window events reach the installed SDL input through ForwardEvent.
 */
#include "app/GameSetup.h"

#include <iostream>

#include "platform/anim/AnimationLibrary.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/render/Materials.h"
#include "platform/sdk/DesktopRewardedVideo.h"
#include "state/GameStatics.h"
#include "state/GameSystems.h"
#include "state/RegisterAllComponents.h"

#include <memory>

namespace app {

std::filesystem::path ResolveAssetsDirectory(const std::string& option) {
  return engine::AssetPaths::Configure(option);
}

bool SetUpGame(engine::Engine& engine, const std::filesystem::path& assets,
               engine::GraphicsDevice* device, SDL_Window* window) {
  // With an error code, is_directory answers false for a path it cannot examine instead of
  // throwing.
  std::error_code missing;
  if (!std::filesystem::is_directory(assets, missing)) {
    std::cerr << "brindlow: no assets folder at " << assets.string() << "\n";
    return false;
  }
  game::RegisterGameStatics();
  game::RegisterAllComponents();
  game::GameSystemsOptions systems;
  systems.device = device;
  systems.assets = assets;
  if (window) systems.input = std::make_unique<engine::SdlInputBackend>(window);
  if (!game::InstallGameSystems(engine, std::move(systems))) {
    std::cerr << "brindlow: the interface could not be drawn (see the log above)\n";
    return false;
  }
  // The ad manager subscribes to the video SDK when it is created, so the stand-in goes first.
  engine::InstallDesktopRewardedVideo(engine);
  engine::ContentLibrary::Of(engine).SetAssetsDir(assets);
  engine::AnimationLibrary::SetDirectory(assets / "animations");
  std::string error;
  if (!engine::Materials::LoadDirectory(assets / "materials", error)) {
    std::cerr << "brindlow: " << error << "\n";
    return false;
  }
  // The build list's error is in the log already.
  if (!engine::RegisterBuildScenes(engine, assets).empty()) return false;
  return true;
}

void ForwardEvent(const SDL_Event& event) {
  // The event is dropped when there is no current input system or its back end is not the SDL one,
  // as in a run on scripted input.
  if (auto* input = engine::InputSystem::Current())
    if (auto* sdl = input->backendAs<engine::SdlInputBackend>()) sdl->HandleEvent(event);
}

}  // namespace app
