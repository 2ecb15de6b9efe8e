#pragma once

namespace game {

// Registers the player's components (walk, axe, skins) and their statics.
void RegisterPlayerTypes();

}  // namespace game
