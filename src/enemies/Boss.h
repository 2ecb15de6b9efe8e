#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace game {

// The boss (tag "boss"): swings between two orientations behind its path-blocker wall, fires
// its projectiles while awake, and is worn down by the player's shots. Its trigger volume takes
// the hits; the shared hit points are `bossHealth`.
class Boss : public engine::Behaviour {
  ENGINE_COMPONENT(Boss)

  // Remaining hit points, shared by every boss; each boss that starts sets them back to full.
  static constexpr float kFullHealth = 250.0f;
  static inline float bossHealth = kFullHealth;
  // Seconds between two shots while awake.
  static constexpr float kFireInterval = 0.5f;

  // Seconds between two shots while awake (the first boss level fires slower).
  float fireInterval = kFireInterval;
  float lerpTime = 1.0f;                  // fraction of the remaining turn made per second, 0 to 5
  std::vector<engine::Vector3> myAngles;  // Euler orientations; the first two are swung between
  engine::Ref<engine::GameObject> enemyBulletPrefab;
  engine::Ref<engine::GameObject> bulletStartPosRef;  // the muzzle
  engine::Ref<engine::GameObject> pathBlockerWall;
  // Awake and firing; woken by the detector that rides ahead of the character.
  bool isActive = false;
  bool canShot = true;

  void Start() override;
  void Update() override { RotateLerpFunc(); }

  void RotateLerpFunc();
  engine::Coroutine AiShotBullets();
  // Shows the life bar over the HUD.
  void EnableBossLifeBarFunc();
  // Opens the path: hides the wall and the life bar.
  void DisablePathBlockerWallFunc();

  int angleIndex() const { return angleIndex_; }
  float turnProgress() const { return t_; }

  static void ResetStatics() { bossHealth = kFullHealth; }

 private:
  int angleIndex_ = 0;
  float t_ = 0.0f;
};

// The firing loop of the boss and of the stationary shooter, run by the enemy itself: after a
// second, while `canShot`, each frame it is awake (`isActive`) with play live it copies `prefab`
// at the muzzle's position and rotation and waits `interval`.
engine::Coroutine EnemyFiringLoop(const bool& canShot, const bool& isActive, float interval,
                                  const engine::Ref<engine::GameObject>& prefab,
                                  const engine::Ref<engine::GameObject>& muzzle);

}  // namespace game
