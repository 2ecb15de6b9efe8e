#include "state/SavedKeys.h"

#include <climits>

namespace game {
namespace {

constexpr SavedKeyRange kSwitch{0, 1};
constexpr SavedKeyRange kCount{0, INT_MAX};

// The prefix is followed by an index in decimal without leading zeros.
bool IsIndexed(std::string_view key, std::string_view prefix) {
  if (!key.starts_with(prefix)) return false;
  const std::string_view digits = key.substr(prefix.size());
  // Nine digits at most keep the index within an int. "isSkinsUnlocked07" is refused, so an index
  // has one spelling.
  if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits.front() == '0'))
    return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::optional<SavedKeyRange> FindSavedKey(std::string_view key) {
  if (key == "musicOnOrOff" || key == "vibrateOnOrOff" || key == "isAllSkinsUnlocked")
    return kSwitch;
  // The first-time hints, the aim assist and the aim's sensitivity in percent.
  if (key == "hintShownRecall" || key == "hintShownRewardTarget" || key == "hintShownBarrel" ||
      key == "hintShownThrow" || key == "hintShownHoldToFire" || key == "aimAssist")
    return kSwitch;
  if (key == "aimSensitivity") return SavedKeyRange{25, 400};
  if (key == "HighestUnlockedLevel") return SavedKeyRange{1, INT_MAX};
  if (key == "totalCoins" || key == "currentSelectedSkin") return kCount;
  if (IsIndexed(key, "isSkinsUnlocked") || IsIndexed(key, "isLevelUnlocked")) return kSwitch;
  return std::nullopt;
}

}  // namespace game
