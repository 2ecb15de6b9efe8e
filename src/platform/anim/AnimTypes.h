#pragma once

namespace engine {

// Makes the animator known to the content files: {"type": "Animator", "controller": "player",
// "speed": 1, "applyRootMotion": false}.
void RegisterAnimTypes();

}  // namespace engine
