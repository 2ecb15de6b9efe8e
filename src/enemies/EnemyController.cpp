/*
 * Turns an axe strike on an awake enemy into a flinch or a death, and sends the axe back whether
 * the enemy is awake or not. OnCollisionEnter starts DelayFunc with "gethit", which takes the
 * health and then plays the outcome over timed waits; "attack" hands over to AttackSequence, and
 * other purposes do nothing.
 */
#include "enemies/EnemyController.h"

#include "enemies/HealthHandler.h"
#include "enemies/NoticeCue.h"
#include "level/GameplayManager.h"
#include "platform/core/Objects.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "player/ThrowController.h"
#include "services/SoundsAndSfxHandler.h"

namespace game {

void EnemyController::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  if (!other || !other->CompareTag("axe")) return;
  ThrowController* axe = ThrowController::_instance();
  if (isActive) {
    StartCoroutine(DelayFunc("gethit"));
    if (axe) axe->WeaponStartPull();
    dieOnlyOnce = false;
  } else if (axe) {
    axe->WeaponStartPull();
  }
}

engine::Coroutine EnemyController::DelayFunc(std::string purpose) {
  if (purpose == "attack") {
    co_await AttackSequence();
    co_return;
  }
  if (purpose != "gethit") co_return;
  auto* health = gameObject()->GetComponent<HealthHandler>();
  const float h = health ? health->enemyCurrentHealth : 0.0f;
  if (health) health->TakeDamage();
  GameplayManager* gm = GameplayManager::_instance();
  // h was read before TakeDamage, so at 25 off per hit an enemy at 50 flinches and one at 25 dies.
  // Without a HealthHandler h is 0 and the first hit kills.
  if (h <= 25.0f) {
    // Cleared before the 1.5 second wait, so that further axe contacts recall the axe without
    // starting a second death.
    isActive = false;
    if (noticeCue) noticeCue->Quiet();
    PaintDeathYellow(playerSkinObj.get());
    if (gm) gm->CreateEfxFunc(transform()->position(), "plus_50_flytext");
    SoundsAndSfxHandler::JabaihitSFXPlay();
    SetAnim("walk", false);
    SetAnim("gethit", true);
    SetAnim("die", true);
    co_await engine::WaitForSeconds{1.5f};
    if ((gm = GameplayManager::_instance())) gm->CreateEfxFunc(transform()->position(), "enemyPop");
    engine::Destroy(gameObject());
  } else {
    SetAnim("walk", false);
    SetAnim("gethit", true);
    co_await engine::WaitForSeconds{0.3f};
    SetAnim("gethit", false);
    SetAnim("walk", true);
  }
}

}  // namespace game
