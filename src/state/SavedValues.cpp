#include "state/SavedValues.h"

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace game {
namespace {

int Replaced(const std::string& key, int stored, int used, const char* why) {
  engine::Log::Write("Saved value " + key + " = " + std::to_string(stored) + " " + why +
                     "; using " + std::to_string(used));
  return used;
}

}  // namespace

int ReadSavedFlag(const std::string& key, int fallback) {
  const int stored = engine::SettingsStore::Current().GetInt(key, fallback);
  if (stored == 0 || stored == 1) return stored;
  return Replaced(key, stored, fallback, "is not 0 or 1");
}

int ReadSavedLevel(const std::string& key, int fallback) {
  const int stored = engine::SettingsStore::Current().GetInt(key, fallback);
  if (stored >= 1) return stored;
  return Replaced(key, stored, 1, "is below level 1");
}

}  // namespace game
