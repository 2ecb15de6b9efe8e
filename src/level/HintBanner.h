#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Text.h"
#include "session/LevelHost.h"

namespace game {

// The first-time hints: a line on the HUD the first time each thing is needed, shown once per
// installation (a saved flag per hint).
class HintBanner : public engine::Behaviour {
  ENGINE_COMPONENT(HintBanner)

  static inline engine::SingleInstance<HintBanner> _mainInstance;
  static HintBanner* _instance() { return _mainInstance.Get(); }

  // The saved flags, 1 once their hint was shown.
  static constexpr const char* kRecallKey = "hintShownRecall";
  static constexpr const char* kRewardTargetKey = "hintShownRewardTarget";
  static constexpr const char* kBarrelKey = "hintShownBarrel";
  static constexpr const char* kThrowKey = "hintShownThrow";
  static constexpr const char* kHoldToFireKey = "hintShownHoldToFire";

  // Shown while a hint is up, with the hint's text.
  engine::Ref<engine::GameObject> hintPanel;
  engine::Ref<engine::Text> hintTxt;
  float showSeconds = 3.5f;

  void Awake() override;
  void Start() override;

  // Shows `text` unless the hint saved under `key` was shown before; a scene without a banner
  // shows nothing and keeps the hint for later.
  static void ShowOnce(const char* key, std::string_view text);

  static void ShowRecallHint() { ShowOnce(kRecallKey, "Tap to call the axe back"); }
  static void ShowRewardTargetHint() { ShowOnce(kRewardTargetKey, "Drag up to hit a target"); }
  static void ShowBarrelHint() {
    ShowOnce(kBarrelKey, "Hit a barrel: it blows up the enemies around it");
  }
  static void ShowThrowHint() {
    ShowOnce(kThrowKey, "Drag to aim: green means a hit. Lift to throw");
  }
  static void ShowHoldToFireHint() {
    ShowOnce(kHoldToFireKey, "They shoot! Hold the finger down to fire, drag to aim");
  }
  static void Show(Hint hint);

 private:
  engine::Coroutine HideAfter(int shown, float seconds);
  int shown_ = 0;
};

}  // namespace game
