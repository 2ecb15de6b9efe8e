#pragma once

#include <string_view>

namespace game {

// Every sound effect of the game, one operation each. Callers never name clips; the clip
// names here are the whole contract with the sound bank. Requests always reach the sound
// manager, which decides (mute, listener volume) whether anything is heard.
struct SoundsAndSfxHandler {
  SoundsAndSfxHandler() = delete;

  static void ButtonClickSFXPlay();
  static void CloseBtnSFXPlay();
  static void ConfettiExplosionSFXPlay();
  static void SkinUnlockSFXPlay();
  static void ExplotionLiteSFXPlay();
  static void CoinCollectSFXPlay();
  static void PlayerInitSFXPlay();
  static void NotEnoughCoinsSFXPlay();
  static void PlayerCollectSFXPlay();
  static void BallPopSFXPlay();
  static void BallDieSFXPlay();
  static void LevelCompleteSFXPlay();
  static void BombExplosionBigSFXPlay();
  static void BombExplosionSmallSFXPlay();
  static void JabaihitSFXPlay();
  static void PuckReleaseSFXPlay();
  static void CoinCollectThinSFXPlay();
  static void CoinCollectNormalSFXPlay();
  static void LevelBlockCompleteSFXPlay();
  static void CoinsBunchCollectSFXPlay();
  static void ClayBrokenFatSFXPlay();
  static void ClayBrokenBigSFXPlay();
  static void ClayBrokenNormalSFXPlay();
  static void GlassBrokenNormalSFXPlay();
  static void GlassBrokenBigSFXPlay();
  static void WoodBoxBrokenSFXPlay();
  static void WoodBarrelSFXPlay();
  static void FunnySlipSFXPlay();

  // The enemy-hit sound: "jab_ai_hit" or "funnySlip", half the time each.
  static void RandomHitSFXPlay();

  // Applies the sound setting to the listener volume and the manager's mute, toggling the mute
  // only towards the wanted state.
  static void ApplySoundSetting(int musicOnOrOff);
};

}  // namespace game
