// GameplayManager: level end, rewards, game over and revive.

#include <string>

#include "level/GameplayManager.h"
#include "level/SceneRefs.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Transform.h"
#include "platform/math/Saturating.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "progression/SkinsHandler.h"
#include "services/AdManager.h"
#include "services/SoundsAndSfxHandler.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

using engine::ProgressionStatus;

// Coins added per tick of the level-end count. A larger step shortens the count but makes the
// rounding in LevelEndRewardResultFunc coarser.
constexpr int kCountUpStep = 300;
constexpr int kCoinsMultiplier = 5;

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

void SaveInt(const char* key, int value) {
  engine::SettingsStore::Current().SetInt(key, value);
}

// Callers set rewardedVideAdsWatchPurpose before this call, because AdFailFunc reads it to decide
// how to react.
void RequestVideo() {
  if (AdManager* ads = AdManager::_instance())
    ads->ShowRewardedVideoAdsFunc();
  else
    engine::Log::Write("GameplayManager: no AdManager to show a rewarded video");
}

// The button stays visible but no longer accepts presses.
void MakeNonInteractable(const engine::Ref<engine::GameObject>& object) {
  if (!object) return;
  if (auto* button = object->GetComponent<engine::Button>()) button->interactable = false;
}

}  // namespace

// Plays the level-end sequence as timed steps: fly text, dance and confetti, count-up, coin blast,
// transfer to the coin total, and finally the completed panel.
engine::Coroutine GameplayManager::LevelEndRewardResultFunc() {
  // Copied before the first wait, so the text and the payout use the same multiplier even if the
  // member changes during the sequence.
  const int multiplier = rewardReachedByNumberX;
  engine::Log::Write("GameplayManager: level-end reward x" + std::to_string(multiplier));

  SoundsAndSfxHandler::LevelCompleteSFXPlay();
  if (xRewardFlyTxtPrefab2D && canvasRef) {
    engine::GameObject* flyText =
        engine::Instantiate(*xRewardFlyTxtPrefab2D, engine::Vector3::zero(),
                            engine::Quaternion::identity(), canvasRef->transform());
    engine::Vector3 local = flyText->transform()->localPosition();
    // Zeroing the local x centres the text on its parent's origin horizontally. The local y and z
    // resulting from the instantiation are kept.
    local.x = 0.0f;
    flyText->transform()->SetLocalPosition(local);
    if (auto* text = flyText->GetComponentInChildren<engine::Text>(true))
      text->text = std::to_string(multiplier) + "x Reward";
  }
  co_await engine::WaitForSeconds{1.5f};

  if (PlayerController* player = PlayerController::_instance()) {
    player->isMiniGameFinished = true;
    player->canDanceAtLevelEnd = true;
  }
  // Started separately instead of awaited, so the confetti's own half-second wait does not
  // lengthen this sequence.
  StartCoroutine(ShowConfettiBlast());
  co_await engine::WaitForSeconds{1.5f};

  // The reward is added on top of the items already counted, in whole steps of 300. With 120 items
  // and a multiplier of 5, 600 is due: two steps, ending at 720. An amount that is not a multiple
  // of 300 is rounded up, so 400 due also adds 600. A product of zero skips the loop.
  int remaining = collectedItemAsCoin * multiplier;
  while (remaining > 0) {
    collectedItemAsCoin += kCountUpStep;
    remaining -= kCountUpStep;
    // Suspending between steps lets the status counter show the climbing number instead of jumping
    // to the result.
    co_await engine::WaitForSeconds{0.001f};
  }
  // Falls back from the player to the skin object and then to the origin, so the blast still
  // happens without a player. It is raised by one unit afterwards.
  engine::Vector3 blastAt = engine::Vector3::zero();
  if (PlayerController* player = PlayerController::_instance())
    blastAt = player->transform()->position();
  else if (currentSelectedPlayerSkinObject)
    blastAt = currentSelectedPlayerSkinObject->transform()->position();
  blastAt.y += 1.0f;
  CreateEfxFunc(blastAt, "coinsblast");
  SoundsAndSfxHandler::CoinsBunchCollectSFXPlay();
  co_await engine::WaitForSeconds{1.0f};

  // Has to precede LevelCompletedFunc, which displays collectedCoins. The next and replay buttons
  // also bank that field and not the item counter.
  collectedCoins += collectedItemAsCoin;
  co_await engine::WaitForSeconds{1.0f};

  // Looked up again after the waits, with this object as the fallback when no instance is
  // registered.
  GameplayManager* manager = _instance();
  (manager ? manager : this)->LevelCompletedFunc();
}

void GameplayManager::LevelCompletedFunc() {
  SendProgressionEvent(ProgressionStatus::Complete);

  SetShown(XPercentCompletedTxt, false);
  SetShown(passOrFailTxt, true);
  SetShown(reviveBtn, false);
  SetShown(nextLevelBtn, true);
  SetShown(skipLevelBtn, false);
  SetShown(replayBtn, false);
  SetShown(coins2xBtn, true);

  SetText(collectedCoinsTxt, std::to_string(collectedCoins));

  // Winning the newest level unlocks the following one, so 7 of 7 becomes 8 and is stored at once.
  // Replaying an older level leaves the progress alone. The saturating addition keeps the highest
  // integer from wrapping to a negative level.
  if (StaticChecks::HighestUnlockedLevel == StaticChecks::currentLevel) {
    StaticChecks::HighestUnlockedLevel = engine::SaturatingAdd(StaticChecks::currentLevel, 1);
    SaveInt("HighestUnlockedLevel", StaticChecks::HighestUnlockedLevel);
  }

  SetText(passOrFailTxt, "");
  StaticChecks::canManualControl = false;
  SetShown(levelPassFailMenuParent, true);
  SetShown(replayBtn, false);
  // A won level may hand out the skin of its band, announced over the level-end panel.
  if (SkinsHandler* skins = SkinsHandler::_instance()) skins->AutoSkinUnlockFunc();
  engine::Log::Write("GameplayManager: level completed");
}

void GameplayManager::GameoverCallFunc() {
  // GameOverFunc clears this flag and ReviveAdPassFunc sets it again, so further hits during the
  // game-over panel are ignored.
  if (!StaticChecks::canCheckForGameOver) return;
  if (PlayerController* player = PlayerController::_instance()) player->GameOverAtPlayerSideFunc();
  StartCoroutine(GameOverFunc());
}

namespace {

// The newest level offers the skip; an older one, replayed, the coin multiplier.
void ShowSkipOrMultiplier(const engine::Ref<engine::GameObject>& skipLevelBtn,
                          const engine::Ref<engine::GameObject>& coins2xBtn) {
  const bool newest = StaticChecks::currentLevel == StaticChecks::HighestUnlockedLevel;
  SetShown(skipLevelBtn, newest);
  SetShown(coins2xBtn, !newest);
}

}  // namespace

// Has two courses. While a revive is available, the panel opens with just the revive offer and the
// replay choices follow four seconds later. Otherwise the final panel appears at once.
engine::Coroutine GameplayManager::GameOverFunc() {
  StaticChecks::canCheckForGameOver = false;
  StaticChecks::canManualControl = false;
  engine::Log::Write("GameplayManager: game over");

  if (canRevive) {
    for (const auto* hidden : {&coins2xBtn, &replayBtn, &nextLevelBtn, &skipLevelBtn})
      SetShown(*hidden, false);
    SetShown(passOrFailTxt, false);
    SetShown(XPercentCompletedTxt, false);
    SetShown(reviveBtn, true);
    // The countdown runs beside this coroutine and sends the Fail event when it ends, which is why
    // this branch does not send it itself.
    StartCoroutine(ReviveTimerFunc());
    SetShown(levelPassFailMenuParent, true);
    co_await engine::WaitForSeconds{4.0f};
    SetShown(replayBtn, true);
    SetText(passOrFailTxt, "TRY AGAIN");
    ShowSkipOrMultiplier(skipLevelBtn, coins2xBtn);
    SetShown(passOrFailTxt, true);
    co_return;
  }

  SendProgressionEvent(ProgressionStatus::Fail);
  SetText(passOrFailTxt, "TRY AGAIN");
  SetShown(passOrFailTxt, true);
  SetShown(reviveBtn, false);
  SetShown(nextLevelBtn, false);
  SetShown(replayBtn, true);
  ShowSkipOrMultiplier(skipLevelBtn, coins2xBtn);
  SetShown(levelPassFailMenuParent, true);
  co_await engine::WaitForSeconds{0.5f};
}

// Fills the revive button in steps of 0.1 seconds, then hides it and reports the failure. With
// reviveAnimationTime at 4, a counter of 2 gives a fill of 0.5.
engine::Coroutine GameplayManager::ReviveTimerFunc() {
  float counter = 0.0f;
  while (counter <= reviveAnimationTime) {
    co_await engine::WaitForSeconds{0.1f};
    counter += 0.1f;
    // Looked up on each tick, since the button may disappear during the wait. The countdown goes
    // on without it.
    engine::Image* fill = reviveBtn ? reviveBtn->GetComponent<engine::Image>() : nullptr;
    if (fill) fill->fillAmount = counter / reviveAnimationTime;
  }
  SetShown(reviveBtn, false);
  SendProgressionEvent(ProgressionStatus::Fail);
}

// The revive can be used once: canRevive is cleared before the request, so a second press does not
// ask for another video.
void GameplayManager::ReviveBtnFunc() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  if (HasInternetConnection()) {
    if (!canRevive) return;
    canRevive = false;
    StaticChecks::rewardedVideAdsWatchPurpose = "revive";
    if (StaticChecks::testingKPINoAds)
      ReviveAdPassFunc();
    else
      RequestVideo();
  } else if (canRevive) {
    // Offline, the offer is forfeited. The flag has to be cleared before GameOverFunc starts, or
    // that coroutine would offer the revive again instead of showing the final panel.
    canRevive = false;
    StartCoroutine(GameOverFunc());
  }
}

void GameplayManager::coins2XBtnFunc() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  if (!HasInternetConnection() || !can2xCoins) return;
  // Spent at the moment of the request, so repeated presses cannot multiply the coins twice.
  can2xCoins = false;
  StaticChecks::rewardedVideAdsWatchPurpose = "coins2x";
  if (StaticChecks::testingKPINoAds)
    Coins2XAdPassFunc();
  else
    RequestVideo();
}

void GameplayManager::skipLevelBtnFunc() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  if (!HasInternetConnection()) return;
  // Set before either path below, so that a failed video is recognised as a skip request by
  // AdFailFunc.
  StaticChecks::rewardedVideAdsWatchPurpose = "skiplevel";
  if (StaticChecks::testingKPINoAds)
    SkipLevelAdPassFunc();
  else
    RequestVideo();
}

// Allows the game-over check again and closes the panel, then leaves the actual revive to the
// delayed call one second later. canRevive stays false, so the next loss is final.
void GameplayManager::ReviveAdPassFunc() {
  StaticChecks::canCheckForGameOver = true;
  SetShown(levelPassFailMenuParent, false);
  StartCoroutine(DelayGameplayManager("revive", 1.0f));
}

void GameplayManager::Coins2XAdPassFunc() {
  // Multiplies by five, so 120 coins become 600, and stops at the integer limit instead of
  // overflowing. The result is not stored here; it reaches totalCoins when the player goes on or
  // replays.
  collectedCoins = engine::SaturatingMul(collectedCoins, kCoinsMultiplier);
  SetText(collectedCoinsTxt, std::to_string(collectedCoins));
  MakeNonInteractable(coins2xBtn);
  PopUpMsgParentEnableFunc("coinsAdded");
}

// The skip is offered when the current level is the highest unlocked one, so both have to move on
// together: this raises the unlocked level and NextLevelBtnFunc the current one. From 7 and 7 an
// ordinary level leads to 8 and 8.
void GameplayManager::SkipLevelAdPassFunc() {
  MakeNonInteractable(coins2xBtn);
  StaticChecks::HighestUnlockedLevel = engine::SaturatingAdd(StaticChecks::HighestUnlockedLevel, 1);
  SaveInt("HighestUnlockedLevel", StaticChecks::HighestUnlockedLevel);
  NextLevelBtnFunc();
}

// For a failed revive, canRevive has already been cleared by ReviveBtnFunc, so GameOverFunc takes
// its final course. The other two purposes just show the message and leave the panel as it is.
void GameplayManager::AdFailFunc() {
  const std::string& purpose = StaticChecks::rewardedVideAdsWatchPurpose;
  if (purpose == "revive") {
    SetShown(reviveBtn, false);
    StartCoroutine(GameOverFunc());
    PopUpMsgParentEnableFunc("adFail");
  } else if (purpose == "coins2x" || purpose == "skiplevel") {
    PopUpMsgParentEnableFunc("adFail");
  } else {
    engine::Log::Write("ad Failed Calls for some other purpose");
  }
}

void GameplayManager::NextLevelBtnFunc() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  // Hidden before the coins are banked, because a second press while the scene loads would add
  // them again.
  SetShown(nextLevelBtn, false);
  StaticChecks::totalCoins = engine::SaturatingAdd(StaticChecks::totalCoins, collectedCoins);
  SaveInt("totalCoins", StaticChecks::totalCoins);
  // A bonus level does not count as a step in the sequence, so the current level stays the same
  // after it.
  if (StaticChecks::IsBonusLevel != 1)
    StaticChecks::currentLevel = engine::SaturatingAdd(StaticChecks::currentLevel, 1);
  StartCoroutine(LoadSceneCustom(1));
}

// Banks the collected coins just as the next button does, but leaves currentLevel unchanged, so
// loading the scene builds the same level again.
void GameplayManager::ReplayBtnFunc() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  StaticChecks::totalCoins = engine::SaturatingAdd(StaticChecks::totalCoins, collectedCoins);
  SaveInt("totalCoins", StaticChecks::totalCoins);
  StartCoroutine(LoadSceneCustom(1));
}

}  // namespace game
