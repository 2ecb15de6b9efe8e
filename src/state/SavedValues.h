#pragma once

#include <string>

namespace game {

// Reads of saved values that the game relies on being in range. A stored value outside its
// range reads as the fallback, with one log line naming the key and the value.

// A 0/1 switch; anything else reads as `fallback`.
int ReadSavedFlag(const std::string& key, int fallback);
// A level number; below 1 reads as 1.
int ReadSavedLevel(const std::string& key, int fallback);

}  // namespace game
