#pragma once

namespace engine {
class Engine;
class GraphicsDevice;
}  // namespace engine

namespace game {

// Adds the engine systems the game runs on, in frame order. The app and the tests share this,
// so both run the same frame. Drawing goes to `device`, or to a null device when it is null.
void InstallGameSystems(engine::Engine& engine, engine::GraphicsDevice* device = nullptr);

}  // namespace game
