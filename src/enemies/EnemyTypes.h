#pragma once

namespace game {

// Registers the enemies, hazards, reward targets and their feedback pieces (fly texts, coins,
// 3D texts, the mesh exploder) for content, and their shared statics.
void RegisterEnemyTypes();

}  // namespace game
