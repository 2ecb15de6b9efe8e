// GameplayManager: level end, rewards, game over and revive. For now each step only does the
// least that keeps a level playable from start to end.

#include "level/GameplayManager.h"
#include "platform/core/Log.h"
#include "state/StaticChecks.h"

namespace game {

engine::Coroutine GameplayManager::LevelEndRewardResultFunc() {
  engine::Log::Write("GameplayManager: level-end reward x" +
                     std::to_string(rewardReachedByNumberX));
  LevelCompletedFunc();
  co_return;
}

void GameplayManager::LevelCompletedFunc() {
  StaticChecks::canManualControl = false;
  engine::Log::Write("GameplayManager: level completed");
}

void GameplayManager::GameoverCallFunc() {
  if (!StaticChecks::canCheckForGameOver) return;
  StartCoroutine(GameOverFunc());
}

engine::Coroutine GameplayManager::GameOverFunc() {
  StaticChecks::canCheckForGameOver = false;
  StaticChecks::canManualControl = false;
  engine::Log::Write("GameplayManager: game over");
  co_return;
}

engine::Coroutine GameplayManager::ReviveTimerFunc() {
  co_return;
}

void GameplayManager::ReviveBtnFunc() {}
void GameplayManager::coins2XBtnFunc() {}
void GameplayManager::skipLevelBtnFunc() {}
void GameplayManager::ReviveAdPassFunc() {}
void GameplayManager::Coins2XAdPassFunc() {}
void GameplayManager::SkipLevelAdPassFunc() {}

void GameplayManager::AdFailFunc() {
  engine::Log::Write("GameplayManager: ad failed");
}

void GameplayManager::NextLevelBtnFunc() {
  StartCoroutine(LoadSceneCustom(1));
}

void GameplayManager::ReplayBtnFunc() {
  StartCoroutine(LoadSceneCustom(1));
}

}  // namespace game
