#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/SingleInstance.h"

namespace engine {
class Animator;
}

namespace game {

// The character's walk from checkpoint to checkpoint, the triggers it runs into (checkpoints,
// coins, the finish line) and the entry points through which the level flow kills, revives and
// finishes it. The player never steers: the walk raises itself once the enemy groups are gone.
class PlayerController : public engine::Behaviour {
  ENGINE_COMPONENT(PlayerController)

  static inline engine::SingleInstance<PlayerController> _mainInstance;
  static PlayerController* _instance() { return _mainInstance.Get(); }

  // A walk to the next checkpoint is under way.
  static inline bool isMovingToNextPoint = false;
  // Index of the checkpoint the next walk goes to.
  static inline int currentCheckPointNum = 0;
  static inline float playerStartSpeed = 14.0f;
  static inline float playerBoostSpeed = 20.0f;

  // Walking speed in world units per second.
  float playerTravelTime = 20.0f;
  // Read by the camera path mover; the walk itself does not use it.
  float playerAutoMoveSpeed = 10.0f;
  // A walk has been raised and its start delay has yet to be started.
  bool canWalkingDelay = false;
  // The start delay of the current walk has run out.
  bool canStartToMove = false;
  bool isMiniGameFinished = false;
  bool canDanceAtLevelEnd = false;
  bool canShoot = true;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void GameOverAtPlayerSideFunc();
  void PlayerReviveSuccessFunc();
  void LevelFinishCallFunc(int rewardNumber);
  void AutoMoveToNextPointFunc();
  engine::Coroutine DelayFunc(std::string purpose);

  static void ResetStatics();

 private:
  // The character's animator, the one the throw component holds; null without one.
  engine::Animator* CharacterAnimator() const;
  void SetAnimatorBool(const std::string& name, bool value) const;
  // The fill after one more checkpoint (or the finish), capped at `cap` from 1 up.
  static float NextFill(float cap);
};

}  // namespace game
