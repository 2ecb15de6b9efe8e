#pragma once

namespace game {

// Registers the level flow's components (and the player, enemy, ad, level-menu and camera
// pieces it drives) with the component registry, and their static fields with Statics.
void RegisterLevelTypes();

}  // namespace game
