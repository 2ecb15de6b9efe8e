#pragma once

namespace game {

// Registers the app-start defaults of every game class with static state.
void RegisterGameStatics();

}  // namespace game
