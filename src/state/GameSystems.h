#pragma once

#include <filesystem>
#include <memory>

#include "platform/input/InputBackend.h"

namespace engine {
class Engine;
class GraphicsDevice;
}  // namespace engine

namespace game {

struct GameSystemsOptions {
  // Drawing goes here; null draws into a null device (headless runs, tests).
  engine::GraphicsDevice* device = nullptr;
  // Where input comes from; null uses a scripted back end.
  std::unique_ptr<engine::InputBackend> input;
  // Holds the UI font and pictures.
  std::filesystem::path assets;
};

// Adds the engine systems the game runs on, in frame order: input, physics, navigation,
// tweens, the camera rig, rendering, then the UI over it. The app and the tests share this, so both
// run the same frame. With a GL device the UI draws with GL too.
bool InstallGameSystems(engine::Engine& engine, GameSystemsOptions options);

}  // namespace game
