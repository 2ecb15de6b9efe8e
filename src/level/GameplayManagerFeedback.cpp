// GameplayManager: HUD messages and feedback effects (effects by purpose, vibration, the pop-up
// panel, the status counters, cheer-ups, confetti, camera shake, the life bar, the player's shot).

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
constexpr float kFlyTextRiseTime = 1.0f;
// The fade starts while the text is still rising and ends at 0.7 + 0.8 = 1.5 seconds, half a
// second before the object is destroyed at 2.0. Keep delay plus fade below the lifetime, or the
// text vanishes before it is fully transparent.
constexpr float kFlyTextFadeDelay = 0.7f;
constexpr float kFlyTextFadeTime = 0.8f;
constexpr float kFlyTextLifetime = 2.0f;

// Returns true when the caller has to give up, so an effect that was not set up costs a log line
// instead of a null dereference in the spawn helpers, which dereference the template unchecked.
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
  // Without a main camera the world position is used unconverted, so the effect still appears,
  // though not over its target.
  Vector3 screen = position;
  if (engine::Camera* camera = engine::Camera::main())
    screen = camera->WorldToScreenPoint(position);
  // The projection also returns a depth in z. A canvas element needs just the pixel point, so the
  // depth is dropped.
  screen.z = 0.0f;
  return engine::Instantiate(*templ, screen, Quaternion::identity(),
                             canvas ? canvas->transform() : nullptr);
}

// The world position goes in as it is, with no camera projection. An empty parent reference leaves
// the effect at the scene root, where it does not depend on the level graphics object.
GameObject* SpawnInWorld(const engine::Ref<GameObject>& templ, const Vector3& position,
                         const engine::Ref<GameObject>& parent) {
  return engine::Instantiate(*templ, position, Quaternion::identity(),
                             parent ? parent->transform() : nullptr);
}

// Replaces the scale the template was authored with instead of multiplying it, so the numbers
// passed by CreateEfxFunc are final local scales.
void SetUniformScale(GameObject* object, float scale) {
  object->transform()->SetLocalScale(Vector3(scale, scale, scale));
}

// One effect may be built from several particle systems, so the tint goes to each one found. This
// lets ballPopEfx serve as a black, yellow or blue pop without separate templates.
void SetStartColor(GameObject* effect, const engine::Color& color) {
  for (engine::ParticleSystem* system : effect->GetComponentsInChildren<engine::ParticleSystem>())
    system->main.startColor = color;
}

void SetFlyText(GameObject* flyText, const std::string& text) {
  if (auto* label = flyText->GetComponentInChildren<engine::Text>()) label->text = text;
}

// Must run after the text has been placed, because the rise is relative to where it stands. A
// template with its own Animator is left alone entirely: no tween, no fade and no timed
// destruction from here.
void AnimateFlyText(GameObject* flyText) {
  if (flyText->GetComponentInChildren<engine::Animator>()) return;
  engine::Tween::MoveBy(flyText, {{"y", kFlyTextRise},
                                  {"time", kFlyTextRiseTime},
                                  {"easeType", "easeOutQuad"},
                                  {"space", "world"}});
  if (auto* group = flyText->GetComponent<engine::CanvasGroup>()) {
    // The tween callbacks run on later frames, when the group may already be gone, so they hold a
    // Ref and test it on each call instead of keeping the raw pointer.
    engine::Ref<engine::CanvasGroup> fading(group);
    engine::DoFade([fading] { return fading ? fading->alpha : 0.0f; },
                   [fading](float alpha) {
                     if (fading) fading->alpha = alpha;
                   },
                   0.0f, kFlyTextFadeTime)
        .SetDelay(kFlyTextFadeDelay)
        .SetLink(flyText);
  }
  // Applies even when the template has no CanvasGroup. Such a text rises without fading and then
  // disappears at once.
  engine::Destroy(flyText, kFlyTextLifetime);
}

}  // namespace

// The purpose string selects the effect together with its side effects: some branches also raise a
// counter, vibrate or play a sound. Each branch checks its template first and returns if it is
// unset, so without a template the matching counter does not rise either. An unknown purpose is
// logged and changes nothing.
void GameplayManager::CreateEfxFunc(engine::Vector3 _position, std::string purpose) {
  if (purpose == "plus_1_flytext") {
    if (MissingTemplate(plus_1_FlyTxtPrefab2D, purpose)) return;
    GameObject* flyText = SpawnOnScreen(plus_1_FlyTxtPrefab2D, _position, canvasRef);
    SetFlyText(flyText, "+1");
    SetUniformScale(flyText, 0.5f);
    AnimateFlyText(flyText);
    collectedItemAsCoin += 1;
  } else if (purpose == "plus_50_flytext") {
    if (MissingTemplate(plus_1_FlyTxtPrefab2D, purpose)) return;
    // Drawn once and kept, so the number shown on the fly text is the same one added to the
    // counter below.
    const int points = engine::Random::Range(50, 100);
    GameObject* flyText = SpawnOnScreen(plus_1_FlyTxtPrefab2D, _position, canvasRef);
    SetFlyText(flyText, "+" + std::to_string(points));
    SetUniformScale(flyText, 0.5f);
    AnimateFlyText(flyText);
    collectedItemAsCoin += points;
    GamePlayVibrate(55);
  } else if (purpose == "cheerupflytext") {
    if (MissingTemplate(cheerupFlyTxtPrefab2D, purpose)) return;
    GameObject* flyText = SpawnOnScreen(cheerupFlyTxtPrefab2D, _position, canvasRef);
    // With no dialogues configured the text keeps what the template says. The random result is
    // used directly as an index, which relies on the upper bound being exclusive: four dialogues
    // give 0 to 3.
    if (!cheerUpDialogues.empty())
      SetFlyText(flyText, cheerUpDialogues[static_cast<size_t>(engine::Random::Range(
                              0, static_cast<int>(cheerUpDialogues.size())))]);
    AnimateFlyText(flyText);
  } else if (purpose == "coinCollect2d") {
    if (MissingTemplate(coinGraphicPrefab2D, purpose)) return;
    SpawnOnScreen(coinGraphicPrefab2D, _position, canvasRef);
    // This raises collectedCoins, the level's coin total, while the fly text branches raise
    // collectedItemAsCoin. LevelEndRewardResultFunc later adds the second to the first.
    collectedCoins += 1;
    GamePlayVibrate(15);
  } else if (purpose == "bulletPop") {
    if (MissingTemplate(ballPopEfx, purpose)) return;
    SetStartColor(SpawnInWorld(ballPopEfx, _position, allLevelGraphicParent),
                  engine::Color::black());
    SoundsAndSfxHandler::BallPopSFXPlay();
  } else if (purpose == "enemyPop") {
    if (MissingTemplate(ballPopEfx, purpose)) return;
    // Raised one unit above the given point and spawned without a parent, unlike the bullet pop,
    // which sits under the level graphics.
    GameObject* pop = SpawnInWorld(ballPopEfx, _position + Vector3(0.0f, 1.0f, 0.0f), {});
    SetStartColor(pop, engine::Color::yellow());
    SetUniformScale(pop, 3.0f);
  } else if (purpose == "coinsblast") {
    if (MissingTemplate(coinsBlastEfx, purpose)) return;
    SetUniformScale(SpawnInWorld(coinsBlastEfx, _position, allLevelGraphicParent), 2.0f);
  } else if (purpose == "fireblast") {
    if (MissingTemplate(fireBlastSmallEfx, purpose)) return;
    SetUniformScale(SpawnInWorld(fireBlastSmallEfx, _position, allLevelGraphicParent), 0.3f);
    SoundsAndSfxHandler::BombExplosionSmallSFXPlay();
  } else if (purpose == "fireblastBig") {
    if (MissingTemplate(fireBlastBigEfx, purpose)) return;
    SetUniformScale(SpawnInWorld(fireBlastBigEfx, _position, allLevelGraphicParent), 0.3f);
    SoundsAndSfxHandler::BombExplosionBigSFXPlay();
  } else if (purpose == "levelEndRewardPop") {
    if (MissingTemplate(ballPopEfx, purpose)) return;
    GameObject* pop = SpawnInWorld(ballPopEfx, _position, {});
    SetStartColor(pop, engine::Color::blue());
    SetUniformScale(pop, 6.0f);
  } else {
    engine::Log::Write("Purpuse not match, Error here please check");
  }
}

// Does nothing unless the player's setting is exactly 1. Strengths below 100 are passed on as
// given, so 55 becomes Vibrate(55), while 100 and above use the standard vibration.
void GameplayManager::GamePlayVibrate(int vibratePercentage) {
  if (StaticChecks::vibrateOnOrOff != 1) return;
  engine::Vibration& vibrator = engine::Sdk::Current().Vibrator();
  if (vibratePercentage >= 100)
    vibrator.VibrateStandard();
  else
    vibrator.Vibrate(vibratePercentage);
}

// Looks the purpose up in a table that pairs a name with a pointer to the string member holding
// its text. A new message needs one more row and its member. Reading through the member pointer at
// call time means the current text of this object is shown.
void GameplayManager::PopUpMsgParentEnableFunc(std::string purpose) {
  static constexpr std::pair<std::string_view, std::string GameplayManager::*> kMessages[] = {
      {"noInternet", &GameplayManager::noInternetMsg},
      {"adFail", &GameplayManager::adFailMsg},
      {"purchasePassLevels", &GameplayManager::levelsPurchasePassMsg},
      {"coinsAdded", &GameplayManager::coinsAddedMsg},
      {"levelSkipped", &GameplayManager::levelSkipedMsg},
      {"lastLevelCompleted", &GameplayManager::lastLevelCompletedMsg},
      {"playerskinscomingsoon", &GameplayManager::playerskinscomingsoonMsg},
  };
  // Stays null when no row matches. The panel still opens then, with the error text, so a misspelt
  // purpose is visible on screen.
  const std::string* message = nullptr;
  for (const auto& [name, field] : kMessages)
    if (purpose == name) message = &(this->*field);
  if (engine::Text* text = popUpMsgTxt.get())
    text->text = message ? *message : std::string("parameter not match error!");
  if (GameObject* panel = popUpMsgParent.get()) panel->SetActive(true);
  // Requests the automatic close five seconds later, so the panel does not depend on the player
  // dismissing it.
  StartCoroutine(DelayGameplayManager("autoOffPopUpPanel", 5.0f));
}

// Also drops the pending automatic close, which could otherwise hide a panel opened again in the
// meantime.
void GameplayManager::PopUpMsgParentDisableFunc() {
  if (GameObject* panel = popUpMsgParent.get()) panel->SetActive(false);
  StopAllCoroutines();
}

// Compares before writing, so repeated calls with unchanged counters touch neither label.
void GameplayManager::CollectedCoinsStatusUpdateFunc() {
  if (engine::Text* coins = collectedCoinsTxt.get()) {
    const std::string shown = "+" + std::to_string(collectedCoins);
    if (coins->text != shown) coins->text = shown;
  }
  if (engine::Text* items = collectedItemAsCoinTxt.get()) {
    const std::string shown = std::to_string(collectedItemAsCoin);
    // The shake is tied to a real change of the number. Outside this check it would restart on
    // each call and the counter would not come to rest.
    if (items->text != shown) {
      items->text = shown;
      engine::Tween::ShakePosition(
          items->gameObject(),
          {{"amount", Vector3(statusShakeRange, statusShakeRange, 0.0f)}, {"time", 0.2f}});
    }
  }
}

// Prepares the text first, shows the dialogue after one second and hides it one second later. The
// references are fetched again after each wait because the objects may have been destroyed while
// the coroutine was suspended.
engine::Coroutine GameplayManager::ShowRandomCheerUpTextFunc() {
  if (engine::Text* text = cheerUpTxt.get(); text && !cheerUpDialogues.empty())
    text->text = cheerUpDialogues[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(cheerUpDialogues.size())))];
  if (engine::Image* background = cheerUpTxtBGImage.get()) background->color.a = 0.5f;
  co_await engine::WaitForSeconds{1.0f};
  if (GameObject* dialogue = cheerUpDialogueParent.get()) dialogue->SetActive(true);
  co_await engine::WaitForSeconds{1.0f};
  if (GameObject* dialogue = cheerUpDialogueParent.get()) dialogue->SetActive(false);
}

void GameplayManager::SetPlayerSkinToConfettiFunc() {
  // An index into LevelCompletedconfettiExplotionEfx, so that list needs at least six entries.
  // ShowConfettiBlast checks the range and logs if the entry is absent.
  selectedConfettiEfx = 5;
}

// The sound and the later vibration happen even when no confetti can be spawned, so the level end
// keeps its feedback with an incomplete setup.
engine::Coroutine GameplayManager::ShowConfettiBlast() {
  SoundsAndSfxHandler::ExplotionLiteSFXPlay();
  // The sign is tested before the cast, since a negative index converted to size_t would become a
  // huge number.
  const bool inRange = selectedConfettiEfx >= 0 && static_cast<size_t>(selectedConfettiEfx) <
                                                       LevelCompletedconfettiExplotionEfx.size();
  const engine::Ref<GameObject> confetti =
      inRange ? LevelCompletedconfettiExplotionEfx[static_cast<size_t>(selectedConfettiEfx)]
              : engine::Ref<GameObject>();
  if (!confetti) {
    engine::Log::Write("GameplayManager: no confetti template at index " +
                       std::to_string(selectedConfettiEfx) + " of " +
                       std::to_string(LevelCompletedconfettiExplotionEfx.size()));
  } else {
    Vector3 position;
    Quaternion rotation;
    // Without a reference spot the burst uses the default position and rotation.
    if (GameObject* spot = LevelCompletedExplosionconfettiEfxPosRef.get()) {
      position = spot->transform()->position();
      rotation = spot->transform()->rotation();
    }
    GameObject* parent = All_Position_Reference_Objs_Parent.get();
    GameObject* burst =
        engine::Instantiate(*confetti, position, rotation, parent ? parent->transform() : nullptr);
    SetUniformScale(burst, 0.8f);
  }
  co_await engine::WaitForSeconds{0.5f};
  GamePlayVibrate(75);
}

// Sets the remaining shake time instead of adding to it, so several calls close together do not
// build up a long shake. CameraShake does the actual movement.
void GameplayManager::ShakeMainCameraFunc() {
  if (GameObject* camera = mainCameraRef.get())
    if (auto* shake = camera->GetComponent<CameraShake>()) shake->shakeDuration = 0.2f;
}

// Moves the fill by 1 / (4 * bossHealth). With a boss health of 5 that is 100 / 20 = 5 percent, or
// 0.05 of the bar. The step therefore grows as the boss weakens.
void GameplayManager::PlayerLifeStatusBarRefreshFunc(bool isIncrease) {
  engine::Image* bar = playerLifeStatusBarFillImage.get();
  if (!bar) return;
  // A quarter percent of the boss's remaining health. At no health left (the boss's last point
  // just went) the step is the whole bar rather than a division by zero, and the fill stays
  // within the bar.
  const float step = Boss::bossHealth > 0.0f ? (100.0f / (Boss::bossHealth * 4.0f)) / 100.0f : 1.0f;
  if (isIncrease) {
    if (bar->fillAmount < 1.0f) bar->fillAmount = std::min(1.0f, bar->fillAmount + step);
  } else {
    // A fill of 0.002 or less counts as empty and is left untouched.
    if (bar->fillAmount > 0.002f) bar->fillAmount = std::max(0.0f, bar->fillAmount - step);
  }
}

// The impulse runs from the direction marker towards the spawn point, and the distance between
// them sets its strength. With the spawn at z = 0 and the marker at z = -10 the bullet gets an
// impulse of 10 along +z, so moving either marker changes speed as well as aim.
void GameplayManager::FireBulletFunc() {
  GameObject* spawn = bulletSpawnPosRef.get();
  GameObject* direction = bulletDirectionPosRef.get();
  // The template check comes first, so a missing bullet is logged even when a marker is absent
  // too.
  if (MissingTemplate(bulletPrefab, "bullet") || !spawn || !direction) return;
  const Vector3 from = spawn->transform()->position();
  GameObject* bullet = SpawnInWorld(bulletPrefab, from, allLevelGraphicParent);
  if (auto* body = bullet->GetComponent<engine::Rigidbody>())
    body->AddForce(from - direction->transform()->position(), engine::ForceMode::Impulse);
}

}  // namespace game
