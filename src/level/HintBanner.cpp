/*
 * Shows one-line hints on the HUD and takes them down after a few seconds. Show maps a hint to its
 * text and saved flag, ShowOnce tests and sets that flag, and HideAfter closes the panel unless a
 * newer hint has taken it over.
 */
#include "level/HintBanner.h"

#include <string>

#include "platform/store/SettingsStore.h"
#include "platform/ui/AuthoredRefs.h"

namespace game {

void HintBanner::Awake() {
  _mainInstance.Set(this);
}

void HintBanner::Start() {
  SetShown(hintPanel, false);
}

void HintBanner::ShowOnce(const char* key, std::string_view text) {
  HintBanner* banner = _instance();
  // Tested before the flag is touched, so a hint that cannot be displayed is not marked as shown.
  if (!banner || !banner->hintTxt) return;
  engine::SettingsStore& store = engine::SettingsStore::Current();
  if (store.GetInt(key, 0) != 0) return;
  store.SetInt(key, 1);
  SetText(banner->hintTxt, std::string(text));
  SetShown(banner->hintPanel, true);
  // Each hint gets its own number. If hint 2 comes 2 s after hint 1, the first timer wakes at 3.5
  // s, finds 2 instead of 1 and leaves the panel up until 5.5 s.
  banner->StartCoroutine(banner->HideAfter(++banner->shown_, banner->showSeconds));
}

engine::Coroutine HintBanner::HideAfter(int shown, float seconds) {
  co_await engine::WaitForSeconds{seconds};
  // A later hint keeps the line for its own time.
  if (shown == shown_) SetShown(hintPanel, false);
}

void HintBanner::Show(Hint hint) {
  switch (hint) {
    case Hint::Recall:
      ShowRecallHint();
      break;
    case Hint::RewardTarget:
      ShowRewardTargetHint();
      break;
    case Hint::Barrel:
      ShowBarrelHint();
      break;
    case Hint::Throw:
      ShowThrowHint();
      break;
    case Hint::HoldToFire:
      ShowHoldToFireHint();
      break;
  }
}

}  // namespace game
