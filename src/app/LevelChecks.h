#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

// One fault of a level: the object it is about (a path inside the level, empty for the level
// as a whole) and what is wrong.
struct LevelProblem {
  std::string object;
  std::string what;
};

// Checks a level as the game built it, before play: its layout record, a walk over the
// navigation mesh from `start` through every checkpoint, each group inside the detector's box
// from its stop, every coin on the walk and every reward target within a throw of the last stop.
std::vector<LevelProblem> InspectLevel(engine::Engine& engine, engine::GameObject& level,
                                       const engine::Vector3& start);

}  // namespace app
