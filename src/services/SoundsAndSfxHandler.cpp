/*
 * Gives each sound effect a fixed clip name and sends it through the local Play helper, so the
 * playback arguments are set in one place. ApplySoundSetting works on the same sound manager but
 * changes what can be heard, not which requests are made. It stores nothing, which lets AdManager
 * silence the game during a video and then apply the player's own setting again.
 */
#include "services/SoundsAndSfxHandler.h"

#include "platform/audio/SoundManager.h"
#include "platform/core/Random.h"

namespace game {
namespace {

// Callers choose the clip and, if needed, the volume; the remaining arguments are the same for
// every effect.
void Play(std::string_view clip, float volume = engine::kClipDefault) {
  engine::SoundManager::Current().PlayEffect(clip, false, 0.0f, volume, engine::kClipDefault,
                                             engine::SoundLocation{}, nullptr, engine::kDuckingNone,
                                             0.0f, 1.0f);
}

}  // namespace

void SoundsAndSfxHandler::ButtonClickSFXPlay() {
  Play("ButtonClick");
}
void SoundsAndSfxHandler::CloseBtnSFXPlay() {
  Play("CloseBtn");
}
void SoundsAndSfxHandler::ConfettiExplosionSFXPlay() {
  Play("ConfettiExplosion");
}
void SoundsAndSfxHandler::SkinUnlockSFXPlay() {
  Play("SkinUnlock");
}
void SoundsAndSfxHandler::ExplotionLiteSFXPlay() {
  Play("ExplotionLite");
}
void SoundsAndSfxHandler::CoinCollectSFXPlay() {
  Play("CoinCollect");
}
void SoundsAndSfxHandler::PlayerInitSFXPlay() {
  Play("PlayerInit");
}
void SoundsAndSfxHandler::NotEnoughCoinsSFXPlay() {
  Play("NotEnoughCoins");
}
void SoundsAndSfxHandler::PlayerCollectSFXPlay() {
  Play("PlayerCollect");
}
void SoundsAndSfxHandler::BallPopSFXPlay() {
  Play("BallPop");
}
void SoundsAndSfxHandler::BallDieSFXPlay() {
  Play("BallDie");
}
void SoundsAndSfxHandler::LevelCompleteSFXPlay() {
  Play("LevelComplete");
}
void SoundsAndSfxHandler::BombExplosionBigSFXPlay() {
  Play("bomb_explosion_big");
}
// The string is the key into the sound bank, so its spelling can change only together with the
// bank.
void SoundsAndSfxHandler::BombExplosionSmallSFXPlay() {
  Play("bomb_explotion_small");
}
void SoundsAndSfxHandler::JabaihitSFXPlay() {
  Play("jab_ai_hit");
}
void SoundsAndSfxHandler::PuckReleaseSFXPlay() {
  Play("puck_release");
}
void SoundsAndSfxHandler::CoinCollectThinSFXPlay() {
  Play("coin_collect_thin");
}
// The one effect with its own volume; the others use kClipDefault.
void SoundsAndSfxHandler::CoinCollectNormalSFXPlay() {
  Play("coin_collect_normal", 0.3f);
}
void SoundsAndSfxHandler::LevelBlockCompleteSFXPlay() {
  Play("level_block_completed");
}
void SoundsAndSfxHandler::CoinsBunchCollectSFXPlay() {
  Play("coinBunchCollect");
}
void SoundsAndSfxHandler::ClayBrokenFatSFXPlay() {
  Play("clayBrokeFat");
}
void SoundsAndSfxHandler::ClayBrokenBigSFXPlay() {
  Play("clayBrokeBig");
}
void SoundsAndSfxHandler::ClayBrokenNormalSFXPlay() {
  Play("ClayBrokeNormal");
}
void SoundsAndSfxHandler::GlassBrokenNormalSFXPlay() {
  Play("GlassBrokeNormal");
}
void SoundsAndSfxHandler::GlassBrokenBigSFXPlay() {
  Play("GlassBrokeBig");
}
void SoundsAndSfxHandler::WoodBoxBrokenSFXPlay() {
  Play("WoodBox");
}
void SoundsAndSfxHandler::WoodBarrelSFXPlay() {
  Play("WoodBarrel");
}
void SoundsAndSfxHandler::FunnySlipSFXPlay() {
  Play("funnySlip");
}

void SoundsAndSfxHandler::RandomHitSFXPlay() {
  if (engine::Random::Range(0, 2) == 1)
    JabaihitSFXPlay();
  else
    FunnySlipSFXPlay();
}

void SoundsAndSfxHandler::ApplySoundSetting(int musicOnOrOff) {
  engine::SoundManager& sound = engine::SoundManager::Current();
  const bool on = musicOnOrOff == 1;
  sound.SetListenerVolume(on ? 1.0f : 0.0f);
  // Mute toggles, so it is called only when the mute state equals the wanted sound state. With
  // setting 0 while unmuted, false equals false and the mute goes on; a second call with 0
  // compares true with false and leaves it.
  if (sound.IsMuted() == on) sound.Mute();
}

}  // namespace game
