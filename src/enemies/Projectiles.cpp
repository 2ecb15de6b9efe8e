#include "enemies/Projectiles.h"

#include "enemies/Boss.h"
#include "level/GameplayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Objects.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "player/PlayerController.h"
#include "presentation/ThreatCues.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

void Effect(const engine::Vector3& at, const char* purpose) {
  if (GameplayManager* gm = GameplayManager::_instance()) gm->CreateEfxFunc(at, purpose);
}

}  // namespace

// ---- enemy projectiles ----------------------------------------------------------------------

void EnemyProjectile::Start() {
  engine::Destroy(gameObject(), kLifetime);
}

void EnemyProjectile::Update() {
  engine::Transform* self = transform();
  self->SetPosition(self->position() + self->forward() * (Speed() * engine::Time::deltaTime()));
}

void EnemyProjectile::OnCollisionEnter(const engine::Collision& collision) {
  Touch(collision.gameObject(), false);
}

void EnemyProjectile::OnTriggerEnter(engine::Collider& other) {
  Touch(other.gameObject(), true);
}

// `spent_` keeps a projectile that meets two bodies in one step from popping twice.
void EnemyProjectile::Touch(engine::GameObject* other, bool byTrigger) {
  if (!other || spent_) return;
  if (other->CompareTag("Player")) {
    if (!StaticChecks::canManualControl) return;  // after a death or the level end it flies on
    spent_ = true;
    ThreatCues::ShowHit(HitText());
    if (GameplayManager* gm = GameplayManager::_instance()) gm->GameoverCallFunc();
    const PlayerController* player = PlayerController::_instance();
    Effect(player ? player->transform()->position() : other->transform()->position(), "bulletPop");
    engine::Destroy(gameObject());
    return;
  }
  // Other trigger volumes (checkpoints, detectors, the boss's own) are passed through.
  if (byTrigger) return;
  spent_ = true;
  Effect(other->transform()->position(), "bulletPop");
  engine::Destroy(gameObject());
}

// ---- the player's projectile ----------------------------------------------------------------

void Bullet::Start() {
  engine::Destroy(gameObject(), kLifetime);
}

void Bullet::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  if (!other || spent_) return;
  const engine::Vector3 at = other->transform()->position();
  if (other->CompareTag("enemyai")) {
    spent_ = true;
    Effect(at, "plus_10_flytext");
    Effect(at, "enemyPop");
    engine::Destroy(other);
    engine::Destroy(gameObject());
  } else if (other->CompareTag("enemybullet")) {
    // The enemy projectile takes itself away, with its pop, on its side of the contact.
    spent_ = true;
    Effect(at, "plus_10_flytext");
    engine::Destroy(gameObject());
  }
}

void Bullet::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* object = other.gameObject();
  if (!object || spent_ || !object->CompareTag("boss")) return;
  auto* boss = object->GetComponent<Boss>();
  if (Boss::bossHealth > 0.0f) {
    spent_ = true;
    Boss::bossHealth -= 1.0f;
    if (GameplayManager* gm = GameplayManager::_instance())
      gm->PlayerLifeStatusBarRefreshFunc(false);
    engine::Destroy(gameObject());
    return;
  }
  // The hit after the last point: the boss goes in a big blast and the path opens. This shot
  // flies on.
  const engine::Vector3 at = object->transform()->position();
  Effect(at, "fireblastBig");
  Effect(at, "plus_10_flytext");
  if (boss) boss->DisablePathBlockerWallFunc();
  engine::Destroy(object);
  // Its shots still in the air burst with it: the walk goes on at once, and the gun with it.
  for (BossBullet* shot : engine::FindObjectsOfType<BossBullet>()) {
    Effect(shot->transform()->position(), "bulletPop");
    engine::Destroy(shot->gameObject());
  }
}

}  // namespace game
