#pragma once

namespace game {

// Registers every component type the content files may name: the engine's and the game's.
void RegisterAllComponents();

}  // namespace game
