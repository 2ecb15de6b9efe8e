#pragma once

#include <optional>
#include <string>

namespace app {

// Strict readers of command-line values. Each gives nothing and fills `why` with the reason
// when the text is not exactly what the option takes.

// A seed: decimal digits only, 0 to 2^64 - 1.
std::optional<unsigned long long> ReadSeed(const std::string& text, std::string& why);
// A value for the saved key `key`: a whole number within the key's range.
std::optional<int> ReadSavedValue(const std::string& key, const std::string& text,
                                  std::string& why);
// A saved key: one of the game's keys, with no control characters.
bool CheckSavedKey(const std::string& key, std::string& why);

}  // namespace app
