#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace game {

// The skins menu and shop: one button per skin, bought with coins (10000 per skin number),
// selected and worn at once; one skin per band of levels is also handed out free.
// Each button's children, by position: 2 the price text, 3 and 7 the locked look, 4 the
// selected marker, 8 the shortfall panel, 9 the shortfall text; the others are left alone.
class SkinsHandler : public engine::Behaviour {
  ENGINE_COMPONENT(SkinsHandler)

  static constexpr int kCostStep = 10000;

  static inline engine::SingleInstance<SkinsHandler> _mainInstance;
  // The scene's one, also while the skins menu it sits on is hidden (the automatic unlock runs
  // at the level end, when the menu is closed).
  static SkinsHandler* _instance();

  // The skin-unlocked pop-up, shown by the automatic unlock.
  engine::Ref<engine::GameObject> AutoSkinUnlockedPopUpParent;
  // Where the pop-up shows the unlocked skin: a copy of child 1 (the picture) of its button.
  engine::Ref<engine::Transform> AutoSkinUnlockedPictureParent;
  // The question asked before coins are spent on a skin, with its text.
  engine::Ref<engine::GameObject> purchaseQuestionParent;
  engine::Ref<engine::Text> purchaseQuestionTxt;
  // One button parent per skin, in skin-number order.
  std::vector<engine::Ref<engine::GameObject>> playerSkinBtnParents;

  static inline std::vector<int> skinsCost;
  static inline std::vector<int> isSkinsUnlocked;

  void Awake() override;
  void OnEnable() override;
  // A question left open when the menu closes is not asked again when it opens.
  void OnDisable() override { CancelPurchaseBtnFunc(); }
  void Start() override;

  // Bound to each skin button with its skin number.
  void SkinSelectBtnFunc(int skinNumber);
  // The answers to the purchase question: buy the skin asked about, or spend nothing.
  void ConfirmPurchaseBtnFunc();
  void CancelPurchaseBtnFunc();
  // The skin the purchase question asks about, or -1 when none is asked.
  int skinAskedAbout() const { return askedSkin_; }
  // Bound to the select button of the skin-unlocked pop-up.
  void SelectAutoUnlockedSkinBtnFunc();
  // Closes the skin-unlocked pop-up without wearing the skin (it stays unlocked); true when it
  // was shown.
  bool CloseAutoUnlockedPopUp();
  void IsAllSkinsUnlockedCheckFunc();
  // Hands out the skin of the current level's band, if it is still locked.
  void AutoSkinUnlockFunc();

  int skinCount() const { return static_cast<int>(playerSkinBtnParents.size()); }
  int autoUnlockedSkin() const { return currentAutoUnlockSkinNumer; }

  static void ResetStatics();

 private:
  void LoadFunc();
  void InitialisationFunc();
  void RefreshSkins(int skinNum);
  bool CheckUnlockedSkin(int skinNumber) const;
  void ShowAutoUnlockedPicture();
  // True once the player has said yes to buying `skinNumber` (and only for that one purchase).
  bool TakePurchaseConsent(int skinNumber);
  void AskToBuy(int skinNumber);

  int skinAutoUnlockStartAfterX = 0;
  int skinAutoUnlockStopAfterX = 100;
  int totalSkinsWillAutoUnlockInWholeGame = 14;
  int skinUnlockAfterEveryX = 0;
  int currentAutoUnlockSkinNumer = 0;
  int askedSkin_ = -1;
  int consentedSkin_ = -1;
};

}  // namespace game
