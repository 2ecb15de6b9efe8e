#pragma once

#include "platform/core/Component.h"

namespace engine {
class Collider;
class GameObject;
struct Collision;
}  // namespace engine

namespace game {

// An enemy projectile (tag "enemybullet"): flies straight along its own forward axis. Touching
// the character while play is live ends the run; any other body it meets takes it away with a
// pop. The character's body is a trigger volume, so its touch counts on trigger entry too.
class EnemyProjectile : public engine::Behaviour {
 public:
  // Seconds before a projectile that met nothing goes, so strays do not pile up.
  static constexpr float kLifetime = 20.0f;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Units per second along the forward axis.
  virtual float Speed() const = 0;
  // What the screen says hit the character.
  virtual const char* HitText() const = 0;

 private:
  void Touch(engine::GameObject* other, bool byTrigger);
  bool spent_ = false;
};

// The boss's projectile.
class BossBullet : public EnemyProjectile {
  ENGINE_COMPONENT(BossBullet)

  float bulletMoveSpeed = 5.0f;  // units per second

  float Speed() const override { return bulletMoveSpeed; }
  const char* HitText() const override { return "HIT BY THE BOSS'S SHOT!"; }
};

// The stationary shooter's slow projectile.
class EnemyBullet : public EnemyProjectile {
  ENGINE_COMPONENT(EnemyBullet)

  static constexpr float kSpeed = 1.0f;  // units per second

  float Speed() const override { return kSpeed; }
  const char* HitText() const override { return "HIT BY A SHOOTER'S SHOT!"; }
};

// The player's projectile: pops shooters and chasers ("enemyai"), shoots enemy projectiles down
// and wears the boss down through its trigger volume.
class Bullet : public engine::Behaviour {
  ENGINE_COMPONENT(Bullet)

  // Seconds before a shot that met nothing goes.
  static constexpr float kLifetime = 4.0f;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool spent_ = false;
};

}  // namespace game
