#pragma once

namespace game {

// Registers the progression components, their fields and the defaults of their static state.
void RegisterProgressionTypes();

}  // namespace game
