/*
 * Turns command-line text into checked values, or into a reason for refusing it. Both number
 * readers look at the characters first, because strtoull and strtoll would accept leading spaces
 * and trailing letters, and then use errno to catch overflow. The saved-key functions take the
 * known keys and their ranges from game::FindSavedKey.
 */
#include "app/ArgumentChecks.h"

#include <cerrno>
#include <cstdlib>

#include "state/SavedKeys.h"

namespace app {
namespace {

bool AllDigits(const std::string& text, size_t from) {
  // Refuses empty text, and also a lone "-" when `from` is 1.
  if (text.size() <= from) return false;
  for (size_t i = from; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

std::optional<unsigned long long> ReadSeed(const std::string& text, std::string& why) {
  if (!AllDigits(text, 0)) {
    why = "--seed wants a whole number from 0 to 18446744073709551615, not '" + text + "'";
    return std::nullopt;
  }
  // strtoull sets errno on overflow but does not clear it on success, so an older ERANGE would
  // look like a failure.
  errno = 0;
  const unsigned long long seed = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) {
    why = "--seed " + text + " is larger than 18446744073709551615";
    return std::nullopt;
  }
  return seed;
}

bool CheckSavedKey(const std::string& key, std::string& why) {
  // Comes before the message that quotes the key, so control characters are not echoed. The cast
  // keeps bytes from 0x80 up from counting as negative.
  for (char c : key)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      why = "prefs set: a KEY may not hold control characters";
      return false;
    }
  if (key.empty()) {
    why = "prefs set needs a non-empty KEY";
    return false;
  }
  if (!game::FindSavedKey(key)) {
    why = "prefs set: '" + key + "' is not a saved setting of the game";
    return false;
  }
  return true;
}

std::optional<int> ReadSavedValue(const std::string& key, const std::string& text,
                                  std::string& why) {
  const auto range = game::FindSavedKey(key);
  if (!range) return std::nullopt;
  const std::string wanted = "prefs set " + key + " wants a whole number from " +
                             std::to_string(range->min) + " to " + std::to_string(range->max);
  // One leading minus is skipped, so "-5" passes and "--5" does not.
  if (!AllDigits(text, !text.empty() && text.front() == '-' ? 1 : 0)) {
    why = wanted + ", not '" + text + "'";
    return std::nullopt;
  }
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value < range->min || value > range->max) {
    why = wanted + ", not " + text;
    return std::nullopt;
  }
  return static_cast<int>(value);
}

}  // namespace app
