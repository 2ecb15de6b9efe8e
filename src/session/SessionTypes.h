#pragma once

namespace game {

// Registers the vocabulary the level session gives content: the effect names.
void RegisterSessionTypes();

}  // namespace game
