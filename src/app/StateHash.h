#pragma once

#include <cstdint>

namespace engine {
class Engine;
}

namespace app {

// A fingerprint of where a run has got to, so two runs can be compared: the coin balance and
// the level's coins, the level numbers, and the positions of the character, the axe and every
// enemy, rounded to centimetres. Random draws do not enter it, only what they led to.
uint64_t StateHash(engine::Engine& engine);

}  // namespace app
