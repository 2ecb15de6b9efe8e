// HUD messages and feedback effects: effects by purpose, vibration, the pop-up panel, the status
// counters, cheer-ups, confetti, camera shake, the life bar and the player's shot.

#include "level/LevelFeedback.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "enemies/Boss.h"
#include "level/GameplayManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Random.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdk/Sdk.h"
#include "platform/tween/FluentTween.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "presentation/CameraShake.h"
#include "services/SoundsAndSfxHandler.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// A fly text whose template brings no animation of its own rises and fades on the HUD, then
// goes, as the authored 2D fly texts do.
constexpr float kFlyTextRise = 160.0f;  // canvas pixels
// The rise and the fade overlap: the rise is over at 1.0, the fade runs from 0.7 to 0.7 + 0.8 =
// 1.5, and the object goes at 2.0. The lifetime has to stay above the end of the fade, or the text
// vanishes while still partly visible.
constexpr float kFlyTextRiseTime = 1.0f;
constexpr float kFlyTextFadeDelay = 0.7f;
constexpr float kFlyTextFadeTime = 0.8f;
constexpr float kFlyTextLifetime = 2.0f;

constexpr float kPopUpSeconds = 5.0f;

// True means the effect cannot be made, and the log then carries the purpose. CreateEfx tests this
// ahead of its other work in a branch, so a missing template also means no count, no sound and no
// vibration for that call.
bool MissingTemplate(const engine::Ref<GameObject>& templ, std::string_view purpose) {
  if (templ) return false;
  engine::Log::Write("GameplayManager: no effect template set for \"" + std::string(purpose) +
                     "\"");
  return true;
}

// Creates a screen effect: at the pixel point where the main camera sees `position`, under the
// HUD canvas.
GameObject* SpawnOnScreen(const engine::Ref<GameObject>& templ, const Vector3& position,
                          const engine::Ref<GameObject>& canvas) {
  // With no main camera the world position itself is used as the pixel point. Depth is dropped in
  // both cases, since WorldToScreenPoint also returns the distance from the camera in z.
  Vector3 screen = position;
  if (engine::Camera* camera = engine::Camera::main())
    screen = camera->WorldToScreenPoint(position);
  screen.z = 0.0f;
  return engine::Instantiate(*templ, screen, Quaternion::identity(),
                             canvas ? canvas->transform() : nullptr);
}

GameObject* SpawnInWorld(const engine::Ref<GameObject>& templ, const Vector3& position,
                         const engine::Ref<GameObject>& parent) {
  return engine::Instantiate(*templ, position, Quaternion::identity(),
                             parent ? parent->transform() : nullptr);
}

// Shifts a screen effect sideways so the whole of it is on the screen: a cheer near the edge is
// read whole.
void KeepOnScreen(GameObject* object, const engine::Ref<GameObject>& canvas) {
  // Both the effect and the canvas need a RectTransform to be measured. Without either one the
  // effect stays where it was spawned.
  auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
  auto* area = canvas ? dynamic_cast<engine::RectTransform*>(canvas->transform()) : nullptr;
  if (!rect || !area) return;
  const engine::Rect shown = rect->PixelRect();
  const engine::Rect screen = area->PixelRect();
  float shift = 0.0f;
  // An effect at least as wide as the screen cannot fit, so it is centred. Otherwise one edge
  // decides: on a screen from 0 to 1080, an effect at x 1000 and 200 wide ends at 1200, so the
  // shift is 1080 - 1200 = -120.
  if (shown.width >= screen.width)
    shift = screen.center().x - shown.center().x;
  else if (shown.x < screen.x)
    shift = screen.x - shown.x;
  else if (shown.x + shown.width > screen.x + screen.width)
    shift = screen.x + screen.width - (shown.x + shown.width);
  if (shift != 0.0f)
    object->transform()->SetPosition(object->transform()->position() + Vector3(shift, 0.0f, 0.0f));
}

void SetUniformScale(GameObject* object, float scale) {
  object->transform()->SetLocalScale(Vector3(scale, scale, scale));
}

void SetStartColor(GameObject* effect, const engine::Color& color) {
  // The colour goes to the particle systems found through the whole effect, so one built from
  // several systems comes out in a single colour.
  for (engine::ParticleSystem* system : effect->GetComponentsInChildren<engine::ParticleSystem>())
    system->main.startColor = color;
}

void SetFlyText(GameObject* flyText, const std::string& text) {
  if (auto* label = flyText->GetComponentInChildren<engine::Text>()) label->text = text;
}

void AnimateFlyText(GameObject* flyText) {
  // A template with an Animator gets no tween and no timed Destroy here, so its removal is left to
  // the template.
  if (flyText->GetComponentInChildren<engine::Animator>()) return;
  engine::Tween::MoveBy(flyText, {{"y", kFlyTextRise},
                                  {"time", kFlyTextRiseTime},
                                  {"easeType", "easeOutQuad"},
                                  {"space", "world"}});
  if (auto* group = flyText->GetComponent<engine::CanvasGroup>()) {
    // The tween outlives this call, so it holds a Ref and tests it at each read and write instead
    // of keeping the raw pointer. SetLink also ties the tween to the fly text's lifetime.
    engine::Ref<engine::CanvasGroup> fading(group);
    engine::DoFade([fading] { return fading ? fading->alpha : 0.0f; },
                   [fading](float alpha) {
                     if (fading) fading->alpha = alpha;
                   },
                   0.0f, kFlyTextFadeTime)
        .SetDelay(kFlyTextFadeDelay)
        .SetLink(flyText);
  }
  engine::Destroy(flyText, kFlyTextLifetime);
}

}  // namespace

// Picks the effect by an exact, case-sensitive match on the purpose; an unknown one is only
// logged. The fly text and coin branches also keep score: they raise collectedItemAsCoin or
// collectedCoins, and the labels follow when RefreshCollectedCounters next runs. Leaving out one
// of these calls therefore changes the player's totals, not just the picture.
void LevelFeedback::CreateEfx(engine::Vector3 _position, const std::string& purpose) {
  if (purpose == "plus_1_flytext") {
    if (MissingTemplate(gm.plus_1_FlyTxtPrefab2D, purpose)) return;
    GameObject* flyText = SpawnOnScreen(gm.plus_1_FlyTxtPrefab2D, _position, gm.canvasRef);
    SetFlyText(flyText, "+1");
    SetUniformScale(flyText, 0.5f);
    AnimateFlyText(flyText);
    gm.collectedItemAsCoin += 1;
  } else if (purpose == "plus_50_flytext") {
    if (MissingTemplate(gm.plus_1_FlyTxtPrefab2D, purpose)) return;
    // The number is drawn once and kept, so the text shown and the amount added agree: a draw of
    // 73 shows "+73" and adds 73.
    const int points = engine::Random::Range(50, 100);
    GameObject* flyText = SpawnOnScreen(gm.plus_1_FlyTxtPrefab2D, _position, gm.canvasRef);
    SetFlyText(flyText, "+" + std::to_string(points));
    SetUniformScale(flyText, 0.5f);
    AnimateFlyText(flyText);
    gm.collectedItemAsCoin += points;
    gm.GamePlayVibrate(55);
  } else if (purpose == "cheerupflytext") {
    if (MissingTemplate(gm.cheerupFlyTxtPrefab2D, purpose)) return;
    GameObject* flyText = SpawnOnScreen(gm.cheerupFlyTxtPrefab2D, _position, gm.canvasRef);
    if (!gm.cheerUpDialogues.empty())
      SetFlyText(flyText, gm.cheerUpDialogues[static_cast<size_t>(engine::Random::Range(
                              0, static_cast<int>(gm.cheerUpDialogues.size())))]);
    // Runs after the text is set, because the width to fit on the screen is that of the chosen
    // cheer, and before the animation starts to move it.
    KeepOnScreen(flyText, gm.canvasRef);
    AnimateFlyText(flyText);
  } else if (purpose == "coinCollect2d") {
    if (MissingTemplate(gm.coinGraphicPrefab2D, purpose)) return;
    SpawnOnScreen(gm.coinGraphicPrefab2D, _position, gm.canvasRef);
    gm.collectedCoins += 1;
    gm.GamePlayVibrate(15);
  } else if (purpose == "bulletPop") {
    if (MissingTemplate(gm.ballPopEfx, purpose)) return;
    SetStartColor(SpawnInWorld(gm.ballPopEfx, _position, gm.allLevelGraphicParent),
                  engine::Color::black());
    SoundsAndSfxHandler::BallPopSFXPlay();
  } else if (purpose == "enemyPop") {
    if (MissingTemplate(gm.ballPopEfx, purpose)) return;
    // The pop sits one unit above the given point and has no parent, so unlike the bullet pop it
    // does not belong to allLevelGraphicParent.
    GameObject* pop = SpawnInWorld(gm.ballPopEfx, _position + Vector3(0.0f, 1.0f, 0.0f), {});
    SetStartColor(pop, engine::Color::yellow());
    SetUniformScale(pop, 3.0f);
  } else if (purpose == "coinsblast") {
    if (MissingTemplate(gm.coinsBlastEfx, purpose)) return;
    SetUniformScale(SpawnInWorld(gm.coinsBlastEfx, _position, gm.allLevelGraphicParent), 2.0f);
  } else if (purpose == "fireblast") {
    if (MissingTemplate(gm.fireBlastSmallEfx, purpose)) return;
    SetUniformScale(SpawnInWorld(gm.fireBlastSmallEfx, _position, gm.allLevelGraphicParent), 0.3f);
    SoundsAndSfxHandler::BombExplosionSmallSFXPlay();
  } else if (purpose == "fireblastBig") {
    if (MissingTemplate(gm.fireBlastBigEfx, purpose)) return;
    SetUniformScale(SpawnInWorld(gm.fireBlastBigEfx, _position, gm.allLevelGraphicParent), 0.3f);
    SoundsAndSfxHandler::BombExplosionBigSFXPlay();
  } else if (purpose == "levelEndRewardPop") {
    if (MissingTemplate(gm.ballPopEfx, purpose)) return;
    GameObject* pop = SpawnInWorld(gm.ballPopEfx, _position, {});
    SetStartColor(pop, engine::Color::blue());
    SetUniformScale(pop, 6.0f);
  } else {
    engine::Log::Write("Purpuse not match, Error here please check");
  }
}

// Does nothing unless the player's vibration setting is exactly 1. Values of 100 and above use the
// standard vibration, while a smaller one such as 55 is passed on as it is.
void LevelFeedback::Vibrate(int vibratePercentage) {
  if (StaticChecks::vibrateOnOrOff != 1) return;
  engine::Vibration& vibrator = engine::Sdk::Current().Vibrator();
  if (vibratePercentage >= 100)
    vibrator.VibrateStandard();
  else
    vibrator.Vibrate(vibratePercentage);
}

void LevelFeedback::ShowPopUp(const std::string& purpose) {
  // Pairs each name with a pointer to a manager field rather than with a text, so the table can be
  // static while the message is read from the current manager at the time of showing. A new
  // message needs a row here.
  static constexpr std::pair<std::string_view, std::string GameplayManager::*> kMessages[] = {
      {"noInternet", &GameplayManager::noInternetMsg},
      {"adFail", &GameplayManager::adFailMsg},
      {"purchasePassLevels", &GameplayManager::levelsPurchasePassMsg},
      {"coinsAdded", &GameplayManager::coinsAddedMsg},
      {"levelSkipped", &GameplayManager::levelSkipedMsg},
      {"lastLevelCompleted", &GameplayManager::lastLevelCompletedMsg},
      {"playerskinscomingsoon", &GameplayManager::playerskinscomingsoonMsg},
  };
  // Stays null when no row matches. The panel still opens then, with the fallback text in place of
  // a message.
  const std::string* message = nullptr;
  for (const auto& [name, field] : kMessages)
    if (purpose == name) message = &(gm.*field);
  if (engine::Text* text = gm.popUpMsgTxt.get())
    text->text = message ? *message : std::string("parameter not match error!");
  if (GameObject* panel = gm.popUpMsgParent.get()) panel->SetActive(true);
  // The timer takes the present count of closings with it. Opened at second 0 with count 0, closed
  // by hand at 2 and reopened at 3 with count 1, the panel ignores the first timer at 5, since 0
  // is not 1, and closes at 8.
  gm.StartCoroutine(AutoClosePopUp(gm, gm.popUpClosings, kPopUpSeconds));
}

// Closing ends only the pop-up's own auto-close: the manager's other sequences (the revive
// count-down among them) run on.
void LevelFeedback::HidePopUp() {
  if (GameObject* panel = gm.popUpMsgParent.get()) panel->SetActive(false);
  // Counted even if there is no panel or it was closed already. The raised count is what makes the
  // timers still waiting lapse.
  ++gm.popUpClosings;
}

// Static, with the manager passed in, so that after the wait it does not depend on the
// LevelFeedback object that started it; a fresh one is built for the closing.
engine::Coroutine LevelFeedback::AutoClosePopUp(GameplayManager& manager, int closings,
                                                float delay) {
  co_await engine::WaitForSeconds{delay};
  if (manager.popUpClosings == closings) LevelFeedback(manager).HidePopUp();
}

// Can be called repeatedly: a label is written only when its text would change. The same test
// guards the shake of the item counter, which would otherwise start again on each call even with
// nothing collected.
void LevelFeedback::RefreshCollectedCounters() {
  if (engine::Text* coins = gm.collectedCoinsTxt.get()) {
    const std::string shown = "+" + std::to_string(gm.collectedCoins);
    if (coins->text != shown) coins->text = shown;
  }
  if (engine::Text* items = gm.collectedItemAsCoinTxt.get()) {
    const std::string shown = std::to_string(gm.collectedItemAsCoin);
    if (items->text != shown) {
      items->text = shown;
      engine::Tween::ShakePosition(
          items->gameObject(),
          {{"amount", Vector3(gm.statusShakeRange, gm.statusShakeRange, 0.0f)}, {"time", 0.2f}});
    }
  }
}

// Chooses the text first, shows the dialogue a second later and hides it after one more. The
// dialogue reference is read again after each wait, because the object may have gone in the
// meantime.
engine::Coroutine LevelFeedback::RandomCheerUp(GameplayManager& manager) {
  GameplayManager& gm = manager;
  if (engine::Text* text = gm.cheerUpTxt.get(); text && !gm.cheerUpDialogues.empty())
    text->text = gm.cheerUpDialogues[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(gm.cheerUpDialogues.size())))];
  if (engine::Image* background = gm.cheerUpTxtBGImage.get()) background->color.a = 0.5f;
  co_await engine::WaitForSeconds{1.0f};
  if (GameObject* dialogue = gm.cheerUpDialogueParent.get()) dialogue->SetActive(true);
  co_await engine::WaitForSeconds{1.0f};
  if (GameObject* dialogue = gm.cheerUpDialogueParent.get()) dialogue->SetActive(false);
}

engine::Coroutine LevelFeedback::ConfettiBlast(GameplayManager& manager) {
  GameplayManager& gm = manager;
  SoundsAndSfxHandler::ExplotionLiteSFXPlay();
  // The index is a signed, authored number, so both ends are checked before it is used. An index
  // out of range and an empty entry in the list end up in the same log message below.
  const bool inRange =
      gm.selectedConfettiEfx >= 0 &&
      static_cast<size_t>(gm.selectedConfettiEfx) < gm.LevelCompletedconfettiExplotionEfx.size();
  const engine::Ref<GameObject> confetti =
      inRange ? gm.LevelCompletedconfettiExplotionEfx[static_cast<size_t>(gm.selectedConfettiEfx)]
              : engine::Ref<GameObject>();
  if (!confetti) {
    engine::Log::Write("GameplayManager: no confetti template at index " +
                       std::to_string(gm.selectedConfettiEfx) + " of " +
                       std::to_string(gm.LevelCompletedconfettiExplotionEfx.size()));
  } else {
    // Without the position marker the burst is still created, at the default position and
    // rotation.
    Vector3 position;
    Quaternion rotation;
    if (GameObject* spot = gm.LevelCompletedExplosionconfettiEfxPosRef.get()) {
      position = spot->transform()->position();
      rotation = spot->transform()->rotation();
    }
    GameObject* parent = gm.All_Position_Reference_Objs_Parent.get();
    GameObject* burst =
        engine::Instantiate(*confetti, position, rotation, parent ? parent->transform() : nullptr);
    SetUniformScale(burst, 0.8f);
  }
  // Reached with or without a burst, so the vibration follows the sound by half a second even when
  // no template was found.
  co_await engine::WaitForSeconds{0.5f};
  gm.GamePlayVibrate(75);
}

// Sets the remaining shake time instead of adding to it, so several calls in a row do not pile up
// into a long shake.
void LevelFeedback::ShakeMainCamera() {
  if (GameObject* camera = gm.mainCameraRef.get())
    if (auto* shake = camera->GetComponent<CameraShake>()) shake->shakeDuration = 0.2f;
}

// Moves the bar by one step per call; the fill is not worked out from the health. At bossHealth 5
// the step is (100 / 20) / 100 = 0.05, at 1 it is 0.25, so steps grow as the health falls.
void LevelFeedback::RefreshLifeBar(bool isIncrease) {
  engine::Image* bar = gm.playerLifeStatusBarFillImage.get();
  if (!bar) return;
  // A quarter percent of the boss's remaining health. At no health left (the boss's last point
  // just went) the step is the whole bar rather than a division by zero, and the fill stays
  // within the bar.
  const float step = Boss::bossHealth > 0.0f ? (100.0f / (Boss::bossHealth * 4.0f)) / 100.0f : 1.0f;
  if (isIncrease) {
    if (bar->fillAmount < 1.0f) bar->fillAmount = std::min(1.0f, bar->fillAmount + step);
  } else {
    // A fill of 0.002 or less counts as empty and is left alone. Above that the result is held at
    // zero: 0.03 less a step of 0.05 gives 0.
    if (bar->fillAmount > 0.002f) bar->fillAmount = std::max(0.0f, bar->fillAmount - step);
  }
}

// A missing bullet template is logged, while a missing marker ends the call silently. The push
// runs from the direction marker towards the spawn point and is not normalised, so the distance
// between them sets the strength: with the markers at z 1 and z 2 the impulse is (0, 0, 1), and
// twice the gap doubles it.
void LevelFeedback::FireBullet() {
  GameObject* spawn = gm.bulletSpawnPosRef.get();
  GameObject* direction = gm.bulletDirectionPosRef.get();
  if (MissingTemplate(gm.bulletPrefab, "bullet") || !spawn || !direction) return;
  const Vector3 from = spawn->transform()->position();
  GameObject* bullet = SpawnInWorld(gm.bulletPrefab, from, gm.allLevelGraphicParent);
  if (auto* body = bullet->GetComponent<engine::Rigidbody>())
    body->AddForce(from - direction->transform()->position(), engine::ForceMode::Impulse);
}

}  // namespace game
