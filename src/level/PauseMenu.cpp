/*
 * Runs the pause state of a level and routes the Escape key to whichever panel is on top. Pausing
 * stops game time through the time scale and withdraws manual control through
 * StaticChecks::canManualControl, the flag that also gates the pause button. Resuming restores
 * time at once, but Update hands control back on a later frame, so the two are briefly out of
 * step. Sound, vibration, panel closing and the level reload are delegated to GameplayManager.
 */
#include "level/PauseMenu.h"

#include <algorithm>
#include <string>

#include "level/GameplayManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/RectTransform.h"
#include "presentation/UiHelpers.h"
#include "progression/SkinsHandler.h"
#include "services/SoundsAndSfxHandler.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

// An object that is active itself but sits under a hidden parent counts as not shown, as does an
// unset reference.
bool IsShown(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}

const char* OnOff(int setting) {
  return setting == 1 ? "ON" : "OFF";
}

}  // namespace

void PauseMenu::Start() {
  // A saved 250 gives a drag sensitivity of 2.5; a saved 500 is logged and applied as 400, so 4.0.
  // The stored value is not rewritten, so the error is logged again at the next start.
  int percent = engine::SettingsStore::Current().GetInt(kAimSensitivityKey, 100);
  if (percent < kMinAimSensitivity || percent > kMaxAimSensitivity) {
    engine::Log::Error("settings: aimSensitivity " + std::to_string(percent) + " is outside " +
                       std::to_string(kMinAimSensitivity) + " to " +
                       std::to_string(kMaxAimSensitivity) + " (percent); using the nearest");
    percent = std::clamp(percent, kMinAimSensitivity, kMaxAimSensitivity);
  }
  if (GameplayManager* gm = GameplayManager::_instance(); gm && gm->vcam)
    gm->vcam->dragSensitivity = static_cast<float>(percent) / 100.0f;
}

void PauseMenu::Update() {
  // A resume in frame 120 stores 120, so control returns in the first Update of frame 121 or
  // later. Frames are compared rather than seconds, so the time scale has no effect; -1 means
  // nothing is pending.
  if (handBackControlAfterFrame_ >= 0 &&
      engine::Time::frameCount() > static_cast<uint64_t>(handBackControlAfterFrame_)) {
    handBackControlAfterFrame_ = -1;
    StaticChecks::canManualControl = controlBeforePause_;
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) EscapePressed();
  // Comes after the Escape handling, so a pause begun this frame hides the button in the same
  // frame.
  SetShown(pauseBtn, StaticChecks::canManualControl && !paused_);
}

float PauseMenu::ButtonBottomFromTop() {
  PauseMenu* menu = instance_.Get();
  engine::GameObject* button = menu ? menu->pauseBtn.get() : nullptr;
  if (!button || !button->activeInHierarchy()) return 0.0f;
  auto* rect = dynamic_cast<engine::RectTransform*>(button->transform());
  if (!rect) return 0.0f;
  const engine::Rect pixels = rect->PixelRect();
  // The rect's y is measured up from the screen's bottom: with a height of 1080 and y at 980, the
  // result is 100.
  return static_cast<float>(engine::Screen::height()) - pixels.y;
}

void PauseMenu::OnDestroy() {
  // A level left while paused does not leave the next one frozen.
  if (paused_) engine::Time::SetTimeScale(1.0f);
}

// The first match wins, so one press closes one layer; the order of the tests is the stacking
// order, topmost first.
void PauseMenu::EscapePressed() {
  GameplayManager* gm = GameplayManager::_instance();
  if (IsShown(quitPanel)) {
    StayBtnFunc();
  } else if (paused_) {
    ResumeBtnFunc();
  } else if (engine::Sdk::Current().Share().CloseShown()) {
    // The share sheet sits above every canvas.
  } else if (SkinsHandler* skins = SkinsHandler::_instance();
             skins && skins->CloseAutoUnlockedPopUp()) {
    // The skin-unlocked pop-up sits over the level-end panel.
  } else if (SkinsHandler* skins = SkinsHandler::_instance();
             skins && skins->skinAskedAbout() >= 0) {
    skins->CancelPurchaseBtnFunc();  // the purchase question sits over the skins menu
  } else if (!gm) {
    // Every branch below dereferences the manager or needs a level in play.
    return;
  } else if (IsShown(gm->popUpMsgParent)) {
    gm->PopUpMsgParentDisableFunc();
  } else if (IsShown(gm->levelsMenuParent)) {
    gm->LevelsHideBtnFunc();
  } else if (IsShown(gm->skinsMenuParent)) {
    gm->SkinHideBtnFunc();
  } else if (IsShown(gm->settingMenuParent)) {
    gm->SettingMenuOffBtnFunc();
  } else if (IsShown(gm->mainMenuParent) && !IsShown(gm->loadingScreenParent)) {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    SetShown(quitPanel, true);
  } else if (StaticChecks::canManualControl) {
    PauseBtnFunc();
  }
}

void PauseMenu::PauseBtnFunc() {
  // A second call while paused would save the already cleared flag, and the resume would then
  // never give control back.
  if (paused_ || !StaticChecks::canManualControl) return;
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  paused_ = true;
  controlBeforePause_ = StaticChecks::canManualControl;
  StaticChecks::canManualControl = false;
  engine::Time::SetTimeScale(0.0f);
  RefreshLabels();
  // Over everything else on the canvas, the fly texts and coins frozen in flight included.
  transform()->SetAsLastSibling();
  SetShown(pausePanel, true);
}

// Leaves manual control withdrawn; only the resume path schedules its return.
void PauseMenu::EndPause() {
  paused_ = false;
  engine::Time::SetTimeScale(1.0f);
  SetShown(pausePanel, false);
}

void PauseMenu::ResumeBtnFunc() {
  if (!paused_) return;
  SoundsAndSfxHandler::CloseBtnSFXPlay();
  EndPause();
  handBackControlAfterFrame_ = static_cast<long long>(engine::Time::frameCount());
}

void PauseMenu::SoundBtnFunc() {
  if (GameplayManager* gm = GameplayManager::_instance())
    gm->SoundOnAndOffBtnFunc(StaticChecks::musicOnOrOff == 1 ? 0 : 1);
  RefreshLabels();
}

void PauseMenu::VibrateBtnFunc() {
  if (GameplayManager* gm = GameplayManager::_instance())
    gm->VibrateOnAndOffBtnFunc(StaticChecks::vibrateOnOrOff == 1 ? 0 : 1);
  RefreshLabels();
}

// The pause ends before the reload, so time is already running when the manager takes over.
void PauseMenu::MainMenuBtnFunc() {
  EndPause();
  if (GameplayManager* gm = GameplayManager::_instance()) gm->ReplayBtnFunc();
}

void PauseMenu::QuitBtnFunc() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  engine::Application::Quit();
}

void PauseMenu::StayBtnFunc() {
  SoundsAndSfxHandler::CloseBtnSFXPlay();
  SetShown(quitPanel, false);
}

void PauseMenu::RefreshLabels() {
  SetText(soundLabel, std::string("SOUND: ") + OnOff(StaticChecks::musicOnOrOff));
  SetText(vibrateLabel, std::string("VIBRATION: ") + OnOff(StaticChecks::vibrateOnOrOff));
}

}  // namespace game
