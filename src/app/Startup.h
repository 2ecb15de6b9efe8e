#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/input/InputBackend.h"
#include "platform/render/GraphicsDevice.h"

union SDL_Event;

// The one place the game is put together: the app's main and the test harness both start
// the engine through these functions, so both run the same types, systems and frame order.
namespace app {

// The content folder: `option` (--assets), else $BRINDLOW_ASSETS, else `assets` next to the
// executable (the build tree links it there), else the installed share folder beside its bin
// folder. Empty, with `error` naming the places looked at, when none holds the content.
std::filesystem::path FindAssets(const std::string& option, std::string& error);

// Tells the engine the game's version and content folder; the first thing a run does.
void DescribeApp(const std::filesystem::path& assets);

// Registers every component type the content files may name: each folder its own.
void RegisterComponentTypes();

struct EngineSetup {
  // Holds the content: UI font and pictures, materials, animations, scenes.
  std::filesystem::path assets;
  // Drawing goes here; null draws into a null device (headless runs, tests).
  engine::GraphicsDevice* device = nullptr;
  // Where input comes from; null uses a scripted back end.
  std::unique_ptr<engine::InputBackend> input;
  // What plays the sounds; null plays them silently on the null back end.
  std::unique_ptr<engine::SoundManager> sound;
  // Also load the shipped content the game runs on: the rewarded-video stand-in, the
  // materials, the animation folder and the build scenes. Tests that build their own
  // objects leave it off.
  bool loadContent = true;
  // Build the render and UI frames every frame. Headless runs turn it off: nothing looks at
  // those frames, so only what the game itself runs (OnGUI included) is done; a caller that
  // wants a frame asks the render system for one.
  bool buildFrames = true;
};

// Puts a new engine together: the game's statics and component types, then the systems in
// frame order (input, physics, navigation, tweens, the camera rig, rendering, the UI over it,
// and sound last), then the content. With a GL device the UI draws with GL too. False, with
// the reason on stderr, when the UI cannot draw or the content does not load.
bool AssembleEngine(engine::Engine& engine, EngineSetup setup);

// Hands a window event to the input system.
void ForwardEvent(const SDL_Event& event);

}  // namespace app
