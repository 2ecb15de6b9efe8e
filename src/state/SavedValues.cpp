/*
 * Reads integers from the current settings store, checks them against the range FindSavedKey gives
 * for the key, and logs and replaces a value outside it.
 */
#include "state/SavedValues.h"

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "state/SavedKeys.h"

namespace game {
namespace {

// Whether `value` is one the key may hold, by the one table of saved keys.
bool Holds(const std::string& key, int value) {
  // A key the table does not know has no range, so whatever is stored under it gets replaced.
  const auto range = FindSavedKey(key);
  return range && value >= range->min && value <= range->max;
}

int Replaced(const std::string& key, int stored, int used, const char* why) {
  engine::Log::Write("Saved value " + key + " = " + std::to_string(stored) + " " + why +
                     "; using " + std::to_string(used));
  return used;
}

}  // namespace

int ReadSavedFlag(const std::string& key, int fallback) {
  const int stored = engine::SettingsStore::Current().GetInt(key, fallback);
  if (Holds(key, stored)) return stored;
  return Replaced(key, stored, fallback, "is not 0 or 1");
}

int ReadSavedLevel(const std::string& key, int fallback) {
  const int stored = engine::SettingsStore::Current().GetInt(key, fallback);
  if (Holds(key, stored)) return stored;
  // The replacement is level 1 whatever `fallback` is; `fallback` goes to the store's read alone.
  return Replaced(key, stored, 1, "is below level 1");
}

}  // namespace game
