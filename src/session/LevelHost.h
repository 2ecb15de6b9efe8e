#pragma once

#include <string>

#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Gradient.h"
#include "platform/math/Vector3.h"
#include "session/Effects.h"
#include "session/NamedTable.h"

namespace engine {
class FreeLookCamera;
}

namespace game {

// The rewarded videos a player can watch, by what they pay out.
enum class AdReward { Revive, Coins2x, SkipLevel };
// Their names in `StaticChecks::rewardedVideAdsWatchPurpose`.
inline constexpr NamedTable<AdReward, 3> kAdRewardNames{{
    {"revive", AdReward::Revive},
    {"coins2x", AdReward::Coins2x},
    {"skiplevel", AdReward::SkipLevel},
}};

// The first-time hints of the HUD.
enum class Hint { Recall, RewardTarget, Barrel, Throw, HoldToFire };

// What the game folders below src/level ask of the level attempt's controller: feedback, the
// player's fate, the HUD pieces they show and the scene objects they aim with. The level
// implements it (GameplayManager) and binds the lookups when its types are registered, so the
// folders below it never include it.
class LevelHost {
 public:
  virtual ~LevelHost() = default;

  // The running level's controller, null when the scene has none (a test scene of one enemy).
  static LevelHost* Current();
  // Whether the fight's aim takes the pointer this frame (a press that began in a fight).
  static bool FightTakesPointer();
  // Shows a first-time hint (once per installation).
  static void ShowHint(Hint hint);
  // Whether the teaching pace holds melee enemies where they stand (before the first throw).
  static bool MeleeHeld();
  // Whether the teaching pace holds the fire of ranged enemies and the boss.
  static bool RangedHeld();
  // How far down from the top of the screen the pause button reaches, in pixels (0 without one).
  static float PauseButtonBottomFromTop();

  // Feedback.
  virtual void CreateEffect(engine::Vector3 at, Effect effect) = 0;
  virtual void Vibrate(int percent) = 0;
  virtual void ShakeMainCamera() = 0;

  // The player's fate.
  virtual void PlayerHit() = 0;
  virtual void GameOver() = 0;
  virtual void ShowRewardZone() = 0;
  // The level-end reward sequence for the target the throw reached; the caller hosts it.
  virtual engine::Coroutine RewardReached(int rewardNumber) = 0;

  // Menus and the HUD.
  virtual void ShowPopUp(PopUp popUp) = 0;
  virtual void ShowLifeStatus(bool shown) = 0;
  virtual void ShowLifeBar(bool shown) = 0;
  virtual void ShowAimMarker(bool shown) = 0;
  virtual void ShowUnlockAllLevelsButton(bool shown) = 0;
  virtual void ReloadPlayerSkin() = 0;
  virtual int PlayerSkinCount() const = 0;
  // Whether level `levelNumber` is played on a boss level's template.
  virtual bool IsBossLevel(int levelNumber) const = 0;
  // Loads the game scene for a level; the caller hosts the sequence.
  virtual engine::Coroutine LoadLevelScene(int levelNumber) = 0;

  // Rewarded videos.
  virtual void AdWatched(AdReward reward) = 0;
  virtual void AdFailed() = 0;

  // Scene objects.
  virtual engine::GameObject* MainCamera() const = 0;
  virtual engine::FreeLookCamera* OrbitCamera() const = 0;
  virtual const engine::GameObject* TouchInputCamera() const = 0;
  virtual const engine::GameObject* CurrentLevelObject() const = 0;
  virtual const engine::GameObject* CoinCollectEnd(bool inWorld) const = 0;
  virtual const engine::Gradient& ProgressBarColors() const = 0;
};

// How the level answers the lookups above; bound once when the level's types are registered.
struct LevelHostBindings {
  LevelHost* (*current)() = nullptr;
  bool (*fightTakesPointer)() = nullptr;
  void (*showHint)(Hint) = nullptr;
  float (*pauseButtonBottomFromTop)() = nullptr;
  bool (*meleeHeld)() = nullptr;
  bool (*rangedHeld)() = nullptr;
};
void BindLevelHost(const LevelHostBindings& bindings);

}  // namespace game
