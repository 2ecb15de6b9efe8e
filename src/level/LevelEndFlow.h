#pragma once

#include "platform/core/Coroutine.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace game {

class GameplayManager;

// The end of a level attempt: the reward sequence, the level-end panel, game over and revive,
// the rewarded-video buttons and their pay-outs, and the next-level and replay buttons. Works on
// the scene's GameplayManager, which holds the authored references and hosts the sequences.
class LevelEndFlow {
 public:
  explicit LevelEndFlow(GameplayManager& manager) : gm(manager) {}

  void LevelCompleted();
  void GameoverCall();
  void ReviveBtn();
  void Coins2XBtn();
  void SkipLevelBtn();
  void ReviveAdPass();
  void Coins2XAdPass();
  void SkipLevelAdPass();
  void AdFail();
  void NextLevelBtn();
  void ReplayBtn();
  // The analytics progression event with the app's version and the level, when this build
  // collects analytics.
  static void SendProgressionEvent(engine::ProgressionStatus status);

  static engine::Coroutine RewardResult(GameplayManager& manager);
  static engine::Coroutine GameOver(GameplayManager& manager);
  static engine::Coroutine ReviveTimer(GameplayManager& manager);

 private:
  GameplayManager& gm;
};

}  // namespace game
