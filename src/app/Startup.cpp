/*
 * Finds the content folder and puts an engine together. AssembleEngine registers the statics and
 * component types, adds the systems through InstallSystems, and loads the content through
 * LoadContent if asked to; the first step that fails ends it. Those steps report on stderr, while
 * FindAssets hands its reason back as a string. ForwardEvent serves the running engine afterwards.
 */
#include "app/Startup.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <system_error>

#include "BuildInfo.h"
#include "enemies/EnemyTypes.h"
#include "level/LevelTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/audio/SoundSystem.h"
#include "platform/camera/CameraRigSystem.h"
#include "platform/camera/CameraTypes.h"
#include "platform/content/AssetPaths.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Materials.h"
#include "platform/render/RenderRegistration.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/DesktopRewardedVideo.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "player/PlayerTypes.h"
#include "presentation/PresentationTypes.h"
#include "progression/ProgressionTypes.h"
#include "services/ServiceTypes.h"
#include "state/GameStatics.h"
#include "state/StateTypes.h"

namespace app {
namespace {

// The folder of the running executable; empty if the system does not say.
std::filesystem::path ExecutableFolder() {
  // The error_code form keeps a system without /proc from throwing; the caller then gets an empty
  // path.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

// A folder counts as content only if it has a `scenes` folder inside; a missing or unreadable one
// gives false.
bool HoldsContent(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder / "scenes", error);
}

// Moves the input back end and the sound manager out of `setup`, so neither can be used from it
// afterwards.
bool InstallSystems(engine::Engine& engine, EngineSetup& setup) {
  if (!setup.input) setup.input = std::make_unique<engine::ScriptedInputBackend>();
  engine.AddSystem(std::make_unique<engine::InputSystem>(std::move(setup.input)));
  engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
  // The results of these calls are unused; they stand here for their place in the order of
  // systems.
  engine::NavMeshSystem::Of(engine);
  engine::TweenRunner::Of(engine);
  engine::CameraRigSystem::Of(engine);  // after the tweens, so the rig sees this frame's values
  auto* render = setup.device
                     ? engine.AddSystem(std::make_unique<engine::RenderSystem>(*setup.device))
                     : engine.AddSystem(std::make_unique<engine::RenderSystem>());
  render->renderEveryFrame = setup.buildFrames;
  auto* ui = engine.AddSystem(std::make_unique<engine::UiSystem>(setup.assets));
  ui->buildEveryFrame = setup.buildFrames;
  // Asks whichever UI system is running at the time (tests swap in their own).
  render->sceneHidden = [] {
    // With no UI system running, the scene counts as visible and is drawn.
    engine::UiSystem* current = engine::UiSystem::Current();
    return current && current->OpaquePanelCoversScreen();
  };
  // Last: sounds asked for during the frame's updates and drawing are due by its end.
  engine.AddSystem(std::make_unique<engine::SoundSystem>(engine, std::move(setup.sound)));
  // A device whose version text is "none" is treated like no device: the UI is not attached to GL,
  // and that is no failure.
  if (setup.device && setup.device->VersionText() != "none") {
    std::string error;
    if (!ui->AttachGl(error)) {
      engine::Log::Write("The UI cannot draw: " + error);
      std::cerr << "brindlow: the interface could not be drawn (see the log above)\n";
      return false;
    }
  }
  return true;
}

bool LoadContent(engine::Engine& engine, const std::filesystem::path& assets) {
  // The ad manager subscribes to the video SDK when it is created, so the stand-in goes first.
  engine::InstallDesktopRewardedVideo(engine);
  engine::ContentLibrary::Of(engine).SetAssetsDir(assets);
  engine::AnimationLibrary::SetDirectory(assets / "animations");
  std::string error;
  if (!engine::Materials::LoadDirectory(assets / "materials", error)) {
    std::cerr << "brindlow: " << error << "\n";
    return false;
  }
  // Here an empty string means success and any other is the error message, unlike the bool
  // returned for the materials.
  if (const std::string buildList = engine::RegisterBuildScenes(engine, assets);
      !buildList.empty()) {
    std::cerr << "brindlow: " << buildList << "\n";
    return false;
  }
  return true;
}

}  // namespace

std::filesystem::path FindAssets(const std::string& option, std::string& error) {
  const char* env = std::getenv("BRINDLOW_ASSETS");
  // A folder named by the option or the variable is final: if it is missing, that is reported, and
  // the default places are not tried. A variable set to nothing counts as unset.
  if (!option.empty() || (env && *env)) {
    const std::filesystem::path named = engine::AssetPaths::Configure(option);
    std::error_code missing;
    if (std::filesystem::is_directory(named, missing)) return named;
    error = "no assets folder at " + named.string();
    return {};
  }
  const std::filesystem::path exe = ExecutableFolder();
  // For an executable in /opt/game/bin the first candidate is /opt/game/bin/assets, so a build
  // tree's link wins over an installed folder.
  const std::filesystem::path candidates[] = {exe / "assets", exe / buildinfo::kInstalledAssets};
  // With `exe` empty the first candidate would be a relative path, looked up from the working
  // directory, so nothing is tried then.
  for (const auto& folder : candidates)
    if (!exe.empty() && HoldsContent(folder))
      return engine::AssetPaths::Configure(folder.lexically_normal().string());
  error = "the game's content was not found in " + candidates[0].string() + " or " +
          candidates[1].lexically_normal().string() + "; name its folder with --assets DIR";
  return {};
}

void DescribeApp(const std::filesystem::path& assets) {
  engine::AppInfo::Set({buildinfo::kVersion, assets});
}

void RegisterComponentTypes() {
  engine::RegisterAnimTypes();
  engine::RegisterTweenTypes();
  engine::RegisterCameraTypes();
  engine::RegisterNavTypes();
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterUiTypes();
  game::RegisterStateTypes();
  game::RegisterLevelTypes();
  game::RegisterPlayerTypes();
  game::RegisterEnemyTypes();
  game::RegisterProgressionTypes();
  game::RegisterPresentationTypes();
  game::RegisterServiceTypes();
}

// `setup` is taken by value because its back ends are moved into the systems; the device is a
// plain pointer and stays the caller's. Types are registered before LoadContent because content
// files name them.
bool AssembleEngine(engine::Engine& engine, EngineSetup setup) {
  game::RegisterGameStatics();
  RegisterComponentTypes();
  if (!InstallSystems(engine, setup)) return false;
  return !setup.loadContent || LoadContent(engine, setup.assets);
}

// The event is dropped without a message when no input system runs or its back end is not the SDL
// one, as with scripted input.
void ForwardEvent(const SDL_Event& event) {
  if (auto* input = engine::InputSystem::Current())
    if (auto* sdl = input->backendAs<engine::SdlInputBackend>()) sdl->HandleEvent(event);
}

}  // namespace app
