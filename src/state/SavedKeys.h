#pragma once

#include <optional>
#include <string_view>

namespace game {

// The values a saved key may hold.
struct SavedKeyRange {
  int min;
  int max;
};

// The range of one of the game's saved keys ("totalCoins", "isSkinsUnlocked3", ...); nothing
// for a text that is not a key of the game.
std::optional<SavedKeyRange> FindSavedKey(std::string_view key);

}  // namespace game
