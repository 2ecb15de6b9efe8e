#pragma once

namespace game {

// Registers the component types of the game's start-up state.
void RegisterStateTypes();

}  // namespace game
