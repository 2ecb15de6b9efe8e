// Level end, rewards, game over and revive.

#include "level/LevelEndFlow.h"

#include <string>

#include "level/GameplayManager.h"
#include "level/LevelFeedback.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Transform.h"
#include "platform/math/Saturating.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "presentation/UiHelpers.h"
#include "progression/SkinsHandler.h"
#include "services/AdManager.h"
#include "services/SoundsAndSfxHandler.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

using engine::ProgressionStatus;

constexpr int kCountUpStep = 300;
// The factor behind the coins2x button: 40 collected coins become 200.
constexpr int kCoinsMultiplier = 5;

void SaveInt(const char* key, int value) {
  engine::SettingsStore::Current().SetInt(key, value);
}

// Callers set rewardedVideAdsWatchPurpose first, because AdFail chooses its response by that text.
void RequestVideo() {
  if (AdManager* ads = AdManager::_instance())
    ads->ShowRewardedVideoAdsFunc();
  else
    engine::Log::Write("GameplayManager: no AdManager to show a rewarded video");
}

void MakeNonInteractable(const engine::Ref<engine::GameObject>& object) {
  if (!object) return;
  if (auto* button = object->GetComponent<engine::Button>()) button->interactable = false;
}

}  // namespace

// Leads from the hit reward target to the level-end panel: reward text, confetti, count-up, coin
// blast, then LevelCompletedFunc. The fixed waits alone add up to 5 s. Everything is read through
// the manager argument, so no LevelEndFlow object has to stay alive across the waits.
engine::Coroutine LevelEndFlow::RewardResult(GameplayManager& manager) {
  GameplayManager& gm = manager;
  const int multiplier = gm.rewardReachedByNumberX;
  engine::Log::Write("GameplayManager: level-end reward x" + std::to_string(multiplier));

  SoundsAndSfxHandler::LevelCompleteSFXPlay();
  if (gm.xRewardFlyTxtPrefab2D && gm.canvasRef) {
    engine::GameObject* flyText =
        engine::Instantiate(*gm.xRewardFlyTxtPrefab2D, engine::Vector3::zero(),
                            engine::Quaternion::identity(), gm.canvasRef->transform());
    // Centred on the canvas and a little above the middle, clear of the screen's edges.
    flyText->transform()->SetLocalPosition(engine::Vector3{0.0f, 200.0f, 0.0f});
    if (auto* text = flyText->GetComponentInChildren<engine::Text>(true))
      text->text = std::to_string(multiplier) + "x Reward";
  }
  co_await engine::WaitForSeconds{1.5f};

  // The player is looked up again after the waits rather than kept in a variable, because it may
  // have been replaced or removed before the coroutine resumes.
  if (PlayerController* player = PlayerController::_instance()) {
    player->isMiniGameFinished = true;
    player->canDanceAtLevelEnd = true;
  }
  gm.StartCoroutine(gm.ShowConfettiBlast());
  co_await engine::WaitForSeconds{1.5f};

  int remaining = gm.collectedItemAsCoin * multiplier;
  while (remaining > 0) {
    gm.collectedItemAsCoin += kCountUpStep;
    remaining -= kCountUpStep;
    co_await engine::WaitForSeconds{0.001f};
  }
  // Without a player the blast uses the spawned skin object, and failing that the world origin. It
  // is then raised by one unit.
  engine::Vector3 blastAt = engine::Vector3::zero();
  if (PlayerController* player = PlayerController::_instance())
    blastAt = player->transform()->position();
  else if (gm.currentSelectedPlayerSkinObject)
    blastAt = gm.currentSelectedPlayerSkinObject->transform()->position();
  blastAt.y += 1.0f;
  gm.CreateEfxFunc(blastAt, "coinsblast");
  SoundsAndSfxHandler::CoinsBunchCollectSFXPlay();
  co_await engine::WaitForSeconds{1.0f};

  // Has to happen before LevelCompletedFunc, which prints collectedCoins on the panel. The saved
  // total does not change until NextLevelBtn or ReplayBtn adds this amount to it.
  gm.collectedCoins += gm.collectedItemAsCoin;
  co_await engine::WaitForSeconds{1.0f};

  // The manager registered at this moment gets the call; the one the sequence started with is used
  // only when none is registered.
  GameplayManager* current = GameplayManager::_instance();
  (current ? current : &gm)->LevelCompletedFunc();
}

// Does not advance currentLevel, which is left to NextLevelBtn, so the analytics event and the
// unlock test both still see the level just won.
void LevelEndFlow::LevelCompleted() {
  // The next level and the skin of its band are saved together.
  const engine::SettingsStore::Batch change(engine::SettingsStore::Current());
  SendProgressionEvent(ProgressionStatus::Complete);

  SetShown(gm.XPercentCompletedTxt, false);
  SetShown(gm.passOrFailTxt, true);
  SetShown(gm.reviveBtn, false);
  SetShown(gm.nextLevelBtn, true);
  SetShown(gm.skipLevelBtn, false);
  SetShown(gm.replayBtn, false);
  SetShown(gm.coins2xBtn, true);

  SetText(gm.collectedCoinsTxt, std::to_string(gm.collectedCoins));

  // Only a win on the newest level unlocks another: winning level 8 with 8 unlocked saves 9, while
  // replaying level 3 leaves the 8 alone. SaturatingAdd stops at the integer limit instead of
  // overflowing.
  if (StaticChecks::HighestUnlockedLevel == StaticChecks::currentLevel) {
    StaticChecks::HighestUnlockedLevel = engine::SaturatingAdd(StaticChecks::currentLevel, 1);
    SaveInt("HighestUnlockedLevel", StaticChecks::HighestUnlockedLevel);
  }

  // The panel says what happened and what the reward target paid.
  SetText(gm.passOrFailTxt, "LEVEL COMPLETE");
  SetText(gm.XPercentCompletedTxt, "x" + std::to_string(gm.rewardReachedByNumberX) + " REWARD: +" +
                                       std::to_string(gm.collectedCoins) + " COINS");
  SetShown(gm.XPercentCompletedTxt, true);
  StaticChecks::canManualControl = false;
  SetShown(gm.levelPassFailMenuParent, true);
  SetShown(gm.replayBtn, false);
  // A won level may hand out the skin of its band, announced over the level-end panel.
  if (SkinsHandler* skins = SkinsHandler::_instance()) skins->AutoSkinUnlockFunc();
  engine::Log::Write("GameplayManager: level completed");
}

void LevelEndFlow::SendProgressionEvent(ProgressionStatus status) {
  if (!StaticChecks::canCollectAnalyticsData || StaticChecks::isTestingWithQuorrel) return;
  engine::Sdk& sdk = engine::Sdk::Current();
  sdk.Analytics().ProgressionEvent(status, sdk.Device().AppVersion(), StaticChecks::currentLevel);
}

void LevelEndFlow::GameoverCall() {
  // GameOver clears this flag and ReviveAdPass sets it again, so further hits between the two do
  // not start a second game over.
  if (!StaticChecks::canCheckForGameOver) return;
  if (PlayerController* player = PlayerController::_instance()) player->GameOverAtPlayerSideFunc();
  gm.StartCoroutine(GameOver(gm));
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

// Ends the attempt in one of two ways. While canRevive is set, the panel opens with just the
// revive offer and the other choices follow later; otherwise the fail panel opens at once with all
// its choices. ReviveBtn and AdFail rely on this: with canRevive already cleared, starting
// GameOver again leads to the final panel.
engine::Coroutine LevelEndFlow::GameOver(GameplayManager& manager) {
  GameplayManager& gm = manager;
  StaticChecks::canCheckForGameOver = false;
  StaticChecks::canManualControl = false;
  engine::Log::Write("GameplayManager: game over");

  if (gm.canRevive) {
    for (const auto* hidden : {&gm.coins2xBtn, &gm.replayBtn, &gm.nextLevelBtn, &gm.skipLevelBtn})
      SetShown(*hidden, false);
    SetShown(gm.passOrFailTxt, false);
    SetShown(gm.XPercentCompletedTxt, false);
    SetShown(gm.reviveBtn, true);
    gm.StartCoroutine(ReviveTimer(gm));
    SetShown(gm.levelPassFailMenuParent, true);
    // Longer than the default 3 s of the offer's timer, so replay and the skip or coin button
    // appear after the offer has run out. A longer reviveAnimationTime needs a longer wait here.
    co_await engine::WaitForSeconds{4.0f};
    SetShown(gm.replayBtn, true);
    SetText(gm.passOrFailTxt, "TRY AGAIN");
    ShowSkipOrMultiplier(gm.skipLevelBtn, gm.coins2xBtn);
    SetShown(gm.passOrFailTxt, true);
    co_return;
  }

  // Sent directly only on this path; when a revive is offered, ReviveTimer sends the event once
  // the offer lapses.
  SendProgressionEvent(ProgressionStatus::Fail);
  SetText(gm.passOrFailTxt, "TRY AGAIN");
  SetShown(gm.passOrFailTxt, true);
  SetShown(gm.reviveBtn, false);
  SetShown(gm.nextLevelBtn, false);
  SetShown(gm.replayBtn, true);
  ShowSkipOrMultiplier(gm.skipLevelBtn, gm.coins2xBtn);
  SetShown(gm.levelPassFailMenuParent, true);
  co_await engine::WaitForSeconds{0.5f};
}

// Once the revive is taken the timer ends without its fail event: the paid revive continues the
// run, and a revive that fails or a later game over sends its own.
engine::Coroutine LevelEndFlow::ReviveTimer(GameplayManager& manager) {
  GameplayManager& gm = manager;
  float counter = 0.0f;
  // Advances in steps of 0.1 s and fills the button's image in proportion: with 3 s in all, the
  // fill is about half after 15 steps.
  while (counter <= gm.reviveAnimationTime) {
    co_await engine::WaitForSeconds{0.1f};
    // ReviveBtn clears canRevive when the offer is taken, and this test notices it within one
    // step.
    if (!gm.canRevive) co_return;
    counter += 0.1f;
    engine::Image* fill = gm.reviveBtn ? gm.reviveBtn->GetComponent<engine::Image>() : nullptr;
    if (fill) fill->fillAmount = counter / gm.reviveAnimationTime;
  }
  SetShown(gm.reviveBtn, false);
  SendProgressionEvent(ProgressionStatus::Fail);
}

void LevelEndFlow::ReviveBtn() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  if (GameplayManager::HasInternetConnection()) {
    if (!gm.canRevive) return;
    // Cleared before the video is requested, so a second press does nothing, ReviveTimer stops,
    // and a failed video leads to the final game over instead of another offer.
    gm.canRevive = false;
    StaticChecks::rewardedVideAdsWatchPurpose = "revive";
    if (StaticChecks::testingKPINoAds)
      ReviveAdPass();
    else
      RequestVideo();
  } else if (gm.canRevive) {
    // Offline there is no video to watch, so the offer is withdrawn and GameOver runs again, now
    // through its final branch.
    gm.canRevive = false;
    gm.StartCoroutine(GameOver(gm));
  }
}

void LevelEndFlow::Coins2XBtn() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  if (!GameplayManager::HasInternetConnection() || !gm.can2xCoins) return;
  // Used up before the result is known, so repeated presses cannot request several videos for one
  // multiplier.
  gm.can2xCoins = false;
  StaticChecks::rewardedVideAdsWatchPurpose = "coins2x";
  if (StaticChecks::testingKPINoAds)
    Coins2XAdPass();
  else
    RequestVideo();
}

void LevelEndFlow::SkipLevelBtn() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  if (!GameplayManager::HasInternetConnection()) return;
  StaticChecks::rewardedVideAdsWatchPurpose = "skiplevel";
  if (StaticChecks::testingKPINoAds)
    SkipLevelAdPass();
  else
    RequestVideo();
}

void LevelEndFlow::ReviveAdPass() {
  // Game over checks were switched off when the run ended and have to work again for the continued
  // run. The panel closes at once, while the revive itself follows a second later as a delayed
  // action.
  StaticChecks::canCheckForGameOver = true;
  SetShown(gm.levelPassFailMenuParent, false);
  gm.StartCoroutine(gm.DelayGameplayManager("revive", 1.0f));
}

void LevelEndFlow::Coins2XAdPass() {
  // Changes only this attempt's coins. They reach the saved total when the player leaves through
  // NextLevelBtn or ReplayBtn, so the multiplied amount is the one banked.
  gm.collectedCoins = engine::SaturatingMul(gm.collectedCoins, kCoinsMultiplier);
  SetText(gm.collectedCoinsTxt, std::to_string(gm.collectedCoins));
  MakeNonInteractable(gm.coins2xBtn);
  gm.PopUpMsgParentEnableFunc("coinsAdded");
}

void LevelEndFlow::SkipLevelAdPass() {
  // The skipped level and the coins banked on the way out are saved together.
  const engine::SettingsStore::Batch change(engine::SettingsStore::Current());
  MakeNonInteractable(gm.coins2xBtn);
  // The skip is offered only while the current level is the newest. NextLevelBtn then advances
  // currentLevel too, so on a normal level 7 with 7 unlocked both end at 8.
  StaticChecks::HighestUnlockedLevel = engine::SaturatingAdd(StaticChecks::HighestUnlockedLevel, 1);
  SaveInt("HighestUnlockedLevel", StaticChecks::HighestUnlockedLevel);
  NextLevelBtn();
}

void LevelEndFlow::AdFail() {
  const std::string& purpose = StaticChecks::rewardedVideAdsWatchPurpose;
  if (purpose == "revive") {
    SetShown(gm.reviveBtn, false);
    // Starts GameOver directly, because GameoverCall would return early: canCheckForGameOver has
    // been false since the run ended.
    gm.StartCoroutine(GameOver(gm));
    gm.PopUpMsgParentEnableFunc("adFail");
  } else if (purpose == "coins2x" || purpose == "skiplevel") {
    gm.PopUpMsgParentEnableFunc("adFail");
  } else {
    engine::Log::Write("ad Failed Calls for some other purpose");
  }
}

void LevelEndFlow::NextLevelBtn() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  // Hidden before the coins are banked and the scene loads, so another press cannot add them a
  // second time.
  SetShown(gm.nextLevelBtn, false);
  StaticChecks::totalCoins = engine::SaturatingAdd(StaticChecks::totalCoins, gm.collectedCoins);
  SaveInt("totalCoins", StaticChecks::totalCoins);
  // A bonus level does not use up a number: currentLevel stays, and the next load plays the
  // regular level it stands for.
  if (StaticChecks::IsBonusLevel != 1)
    StaticChecks::currentLevel = engine::SaturatingAdd(StaticChecks::currentLevel, 1);
  gm.StartCoroutine(gm.LoadSceneCustom(1));
}

// Banks the attempt's coins just as NextLevelBtn does but leaves currentLevel alone, so the reload
// builds the same level again.
void LevelEndFlow::ReplayBtn() {
  SoundsAndSfxHandler::ButtonClickSFXPlay();
  StaticChecks::totalCoins = engine::SaturatingAdd(StaticChecks::totalCoins, gm.collectedCoins);
  SaveInt("totalCoins", StaticChecks::totalCoins);
  gm.StartCoroutine(gm.LoadSceneCustom(1));
}

}  // namespace game
