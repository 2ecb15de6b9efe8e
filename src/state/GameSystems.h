#pragma once

namespace engine {
class Engine;
}

namespace game {

// Adds the engine systems the game runs on, in frame order: tweens, then the rest as they
// come. The app and the tests share this, so both run the same frame.
void InstallGameSystems(engine::Engine& engine);

}  // namespace game
