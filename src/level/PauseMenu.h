#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Text.h"

namespace game {

// Esc and the pause button. Esc closes the open panel (the quit question, the pause panel, the
// share sheet, the skin-unlocked pop-up, the pop-up, the level and skin menus, the settings card);
// on the main menu it asks whether to quit, and in play it pauses: game time stops and the pause
// panel offers resume, the sound and vibration settings, and the main menu. One lives on the game
// scene's canvas.
class PauseMenu : public engine::Behaviour {
  ENGINE_COMPONENT(PauseMenu)

  engine::Ref<engine::GameObject> pausePanel;
  engine::Ref<engine::GameObject> quitPanel;
  // Shown in play, for a pointer without a keyboard.
  engine::Ref<engine::GameObject> pauseBtn;
  engine::Ref<engine::Text> soundLabel;
  engine::Ref<engine::Text> vibrateLabel;

  bool paused() const { return paused_; }
  // How far down from the screen's top the shown pause button reaches, in pixels; 0 while it
  // is hidden. Read-outs drawn at the top left keep below it.
  static float ButtonBottomFromTop();
  static void ResetStatics() { instance_.Reset(); }

  // The saved aim sensitivity, in percent of the tuned drag (100); kept within these bounds.
  static constexpr const char* kAimSensitivityKey = "aimSensitivity";
  static constexpr int kMinAimSensitivity = 25;
  static constexpr int kMaxAimSensitivity = 400;

  // Applies the saved aim sensitivity to the level's orbit rig.
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // What Esc does, by the state of the screen.
  void EscapePressed();
  void PauseBtnFunc();
  void ResumeBtnFunc();
  void SoundBtnFunc();
  void VibrateBtnFunc();
  // Banks the attempt's coins and reloads the level, which opens on the main menu.
  void MainMenuBtnFunc();
  void QuitBtnFunc();
  void StayBtnFunc();

 private:
  void RefreshLabels();
  void EndPause();

  static inline engine::SingleInstance<PauseMenu> instance_;
  bool paused_ = false;
  bool controlBeforePause_ = false;
  // Control comes back the frame after the resume, so the release that pressed the button does
  // not also throw the axe.
  long long handBackControlAfterFrame_ = -1;
};

}  // namespace game
