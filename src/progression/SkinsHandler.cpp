/*
 * Sells, hands out and selects character skins, keeping the static unlock flags and the saved
 * settings in step. LoadFunc reads the flags and works out prices, RefreshSkins paints the buttons
 * from them, and SkinSelectBtnFunc either selects an owned skin or buys it first.
 * AutoSkinUnlockFunc gives a skin for level progress and raises a pop-up, whose button goes
 * through the same selection path. Flags, prices and buttons share one index, so the lists must
 * match in length before they are used.
 */
#include "progression/SkinsHandler.h"

#include <string>

#include "level/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/store/SettingsStore.h"
#include "progression/ButtonChildren.h"
#include "services/SoundsAndSfxHandler.h"
#include "state/SavedValues.h"
#include "state/StaticChecks.h"

namespace game {
namespace {

std::string SkinKey(int skin) {
  return "isSkinsUnlocked" + std::to_string(skin);
}

int TemplateCount() {
  // Without a manager the count is 0, which makes SkinSelectBtnFunc turn down every skin.
  GameplayManager* manager = GameplayManager::_instance();
  return manager ? static_cast<int>(manager->playerSkinPrefabs.size()) : 0;
}

}  // namespace

SkinsHandler* SkinsHandler::_instance() {
  if (SkinsHandler* active = _mainInstance.Get()) return active;
  // A menu that has not been opened has not run Awake and so is not cached. The search takes in
  // inactive objects, which lets a skin be handed out while the menu is closed.
  SkinsHandler* hidden = engine::FindObjectOfType<SkinsHandler>(true);
  _mainInstance.Set(hidden);
  return hidden;
}

void SkinsHandler::Awake() {
  _mainInstance.Set(this);
}

void SkinsHandler::OnEnable() {
  LoadFunc();
}

void SkinsHandler::Start() {
  InitialisationFunc();
}

void SkinsHandler::LoadFunc() {
  const int count = skinCount();
  isSkinsUnlocked.assign(count, 0);
  skinsCost.assign(count, 0);
  if (count == 0) return;
  // Skin 0 is free and owned without a saved flag, so the loop starts at 1. Each price adds one
  // step to the one before: skin 3 costs three times kCostStep.
  isSkinsUnlocked[0] = 1;
  for (int i = 1; i < count; ++i) {
    isSkinsUnlocked[i] = ReadSavedFlag(SkinKey(i), 0);
    skinsCost[i] = skinsCost[i - 1] + kCostStep;
  }
}

void SkinsHandler::InitialisationFunc() {
  IsAllSkinsUnlockedCheckFunc();
  RefreshSkins(StaticChecks::currentSelectedSkin);
}

bool SkinsHandler::CheckUnlockedSkin(int skinNumber) const {
  return skinNumber >= 0 && skinNumber < static_cast<int>(isSkinsUnlocked.size()) &&
         isSkinsUnlocked[skinNumber] == 1;
}

void SkinsHandler::RefreshSkins(int skinNum) {
  // Covers a call made before the flags were loaded or after ResetStatics emptied them; skinsCost
  // is indexed below without another check.
  if (static_cast<int>(isSkinsUnlocked.size()) != skinCount()) LoadFunc();
  for (int i = 0; i < skinCount(); ++i) {
    engine::GameObject* button = playerSkinBtnParents[i].get();
    if (!button) continue;
    SetButtonChildText(*button, 2, std::to_string(skinsCost[i]));
    const bool unlocked = CheckUnlockedSkin(i);
    for (int child : {2, 3, 7}) ShowButtonChild(*button, child, !unlocked);
    // Children 8 and 9 carry the shortage message, so any repaint clears one left by an earlier
    // tap.
    ShowButtonChild(*button, 8, false);
    ShowButtonChild(*button, 9, false);
    const bool selected = unlocked && i == skinNum;
    ShowButtonChild(*button, 4, selected);
    // Once the level is over (the pop-up of a skin handed out at the level end), a new
    // character would start the level's walk again under the level-end panel: the choice is
    // saved and the next level's character wears it.
    if (selected && !StaticChecks::isLevelFinish)
      if (GameplayManager* manager = GameplayManager::_instance())
        manager->LoadPlayerGraphicsFunc();
  }
}

void SkinsHandler::SkinSelectBtnFunc(int skinNumber) {
  if (skinNumber < 0 || skinNumber >= skinCount()) {
    engine::Log::Write("SkinsHandler: no skin button for skin " + std::to_string(skinNumber));
    return;
  }
  if (static_cast<int>(isSkinsUnlocked.size()) != skinCount()) LoadFunc();
  // A button may exist for a skin that has no character prefab yet; it is stopped here, before any
  // coins are taken.
  if (skinNumber >= TemplateCount()) {
    if (GameplayManager* manager = GameplayManager::_instance())
      manager->PopUpMsgParentEnableFunc("playerskinscomingsoon");
    return;
  }
  engine::SettingsStore& store = engine::SettingsStore::Current();
  // A purchase is one change of progress: the price, the skin and its selection are saved
  // together or not at all.
  const engine::SettingsStore::Batch change(store);
  if (CheckUnlockedSkin(skinNumber)) {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    StaticChecks::currentSelectedSkin = skinNumber;
    store.SetInt("currentSelectedSkin", skinNumber);
    IsAllSkinsUnlockedCheckFunc();
    RefreshSkins(skinNumber);
    return;
  }
  const int cost = skinsCost[skinNumber];
  // An exact amount is enough: 500 coins buy a skin costing 500 and leave 0.
  if (StaticChecks::totalCoins >= cost) {
    StaticChecks::totalCoins -= cost;
    store.SetInt("totalCoins", StaticChecks::totalCoins);
    isSkinsUnlocked[skinNumber] = 1;
    store.SetInt(SkinKey(skinNumber), 1);
    // Goes round again to select the new skin while the purchase batch is still open. The flag
    // must already be 1 here, or the second pass would charge for the skin again.
    SkinSelectBtnFunc(skinNumber);
    return;
  }
  SoundsAndSfxHandler::NotEnoughCoinsSFXPlay();
  for (int i = 0; i < skinCount(); ++i) {
    engine::GameObject* button = playerSkinBtnParents[i].get();
    if (!button) continue;
    const bool tapped = i == skinNumber;
    // The shortfall is shown, not the price: with 300 coins and a cost of 500 it reads "Need 200".
    // The other buttons have their message hidden in the same loop.
    if (tapped)
      SetButtonChildText(*button, 9, "Need " + std::to_string(cost - StaticChecks::totalCoins));
    ShowButtonChild(*button, 8, tapped);
    ShowButtonChild(*button, 9, tapped);
  }
}

void SkinsHandler::IsAllSkinsUnlockedCheckFunc() {
  // Once set, the flag stays set and the scan is skipped.
  if (StaticChecks::isAllSkinsUnlocked != 0) return;
  for (int flag : isSkinsUnlocked)
    if (flag != 1) return;
  // An empty list passes the loop above without finding a locked skin, and must not count as
  // owning them all.
  if (isSkinsUnlocked.empty()) return;
  StaticChecks::isAllSkinsUnlocked = 1;
  engine::SettingsStore::Current().SetInt("isAllSkinsUnlocked", 1);
}

void SkinsHandler::AutoSkinUnlockFunc() {
  // Runs while the skins menu is closed, so its flags are read afresh (the menu need not have
  // been opened in this scene at all).
  LoadFunc();
  // Whole-number division: 100 levels and 10 skins give a skin every 10 levels, and level 25 then
  // gives 25 / 10 = skin 2.
  const int interval = StaticChecks::totalLevelsInThisGame / totalSkinsWillAutoUnlockInWholeGame;
  skinUnlockAfterEveryX = interval;
  skinAutoUnlockStartAfterX = interval;
  const int level = StaticChecks::currentLevel;
  // The interval is 0 when there are fewer levels than skins, and is tested before it divides.
  // Requiring level >= interval keeps the result at skin 1 or above.
  if (interval <= 0 || level < interval || level > skinAutoUnlockStopAfterX) return;
  const int skin = level / interval;
  if (skin >= skinCount()) {
    engine::Log::Write("SkinsHandler: level " + std::to_string(level) + " would hand out skin " +
                       std::to_string(skin) + ", which has no button");
    return;
  }
  currentAutoUnlockSkinNumer = skin;
  // Levels 20 to 29 in that example all lead to skin 2, so only the first of them to get here
  // unlocks it and shows the pop-up.
  if (CheckUnlockedSkin(skin)) return;
  {
    // The inner block closes the batch before the pop-up and sound; the skin and a possible
    // all-unlocked flag are saved in it together.
    const engine::SettingsStore::Batch change(engine::SettingsStore::Current());
    isSkinsUnlocked[skin] = 1;
    engine::SettingsStore::Current().SetInt(SkinKey(skin), 1);
    IsAllSkinsUnlockedCheckFunc();
  }
  ShowAutoUnlockedPicture();
  if (engine::GameObject* popUp = AutoSkinUnlockedPopUpParent.get()) popUp->SetActive(true);
  SoundsAndSfxHandler::SkinUnlockSFXPlay();
}

void SkinsHandler::ShowAutoUnlockedPicture() {
  engine::Transform* holder = AutoSkinUnlockedPictureParent.get();
  if (!holder) return;
  // Counting down keeps the remaining indexes valid even if a child leaves the holder at once.
  for (int i = holder->childCount() - 1; i >= 0; --i)
    engine::Destroy(holder->GetChild(i)->gameObject());
  // Relies on the caller having checked the number against skinCount().
  engine::GameObject* button = playerSkinBtnParents[currentAutoUnlockSkinNumer].get();
  engine::GameObject* picture = button ? ButtonChild(*button, 1) : nullptr;
  if (!picture) return;
  engine::GameObject* copy = engine::Instantiate(*picture, holder);
  // Switched on explicitly, so the copy shows even if the button's own picture is hidden.
  copy->SetActive(true);
}

void SkinsHandler::SelectAutoUnlockedSkinBtnFunc() {
  // The skin is already owned by now, so this selects it without charging coins.
  SkinSelectBtnFunc(currentAutoUnlockSkinNumer);
  if (engine::GameObject* popUp = AutoSkinUnlockedPopUpParent.get()) popUp->SetActive(false);
}

bool SkinsHandler::CloseAutoUnlockedPopUp() {
  engine::GameObject* popUp = AutoSkinUnlockedPopUpParent.get();
  // False means there was no open pop-up to close; the skin stays unlocked but unselected either
  // way.
  if (!popUp || !popUp->activeInHierarchy()) return false;
  SoundsAndSfxHandler::CloseBtnSFXPlay();
  popUp->SetActive(false);
  return true;
}

void SkinsHandler::ResetStatics() {
  _mainInstance.Reset();
  skinsCost.clear();
  isSkinsUnlocked.clear();
}

}  // namespace game
