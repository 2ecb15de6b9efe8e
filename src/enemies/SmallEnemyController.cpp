/*
 * Reacts to the axe striking a small enemy. A collision starts the hit routine and calls the axe
 * back; the routine gives feedback, then either swaps the body for its ragdoll or takes damage and
 * plays a short flinch. Attacks enter through the same named routine, which passes them on to
 * AttackSequence.
 */
#include "enemies/SmallEnemyController.h"

#include "enemies/HealthHandler.h"
#include "enemies/NoticeCue.h"
#include "level/GameplayManager.h"
#include "platform/core/Objects.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "player/ThrowController.h"
#include "services/SoundsAndSfxHandler.h"

namespace game {

void SmallEnemyController::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  if (!other || !other->CompareTag("axe")) return;
  if (isActive) StartCoroutine(DelayFunc("gethit"));
  // The axe is called back even from an enemy that is inactive or already dying.
  if (ThrowController* axe = ThrowController::_instance()) axe->WeaponStartPull();
}

engine::Coroutine SmallEnemyController::DelayFunc(std::string purpose) {
  if (purpose == "attack") {
    co_await AttackSequence();
    co_return;
  }
  if (purpose != "gethit") co_return;
  // The grenade runs this on its own component: this enemy may be gone after a wait.
  const engine::Ref<SmallEnemyController> self(this);
  if (GameplayManager* gm = GameplayManager::_instance())
    gm->CreateEfxFunc(transform()->position(), "plus_50_flytext");
  if (engine::Random::Range(0, 2) == 1)
    SoundsAndSfxHandler::JabaihitSFXPlay();
  else
    SoundsAndSfxHandler::FunnySlipSFXPlay();
  auto* health = gameObject()->GetComponent<HealthHandler>();
  // Health is tested before damage is taken: at 25 or less, or with no health component, this hit
  // kills.
  if (!health || health->enemyCurrentHealth <= 25.0f) {
    // Cleared before the wait so that another axe hit starts no second death.
    isActive = false;
    if (noticeCue) noticeCue->Quiet();
    engine::Transform* root = transform()->parent();
    if (root && root->childCount() > 1) {
      engine::Transform* body = root->GetChild(0);
      engine::Transform* ragdoll = root->GetChild(1);
      // Placed before it is shown, so the ragdoll appears exactly where the body stood.
      ragdoll->SetPosition(body->position());
      ragdoll->SetRotation(body->rotation());
      ragdoll->gameObject()->SetActive(true);
      body->gameObject()->SetActive(false);
    }
    SetAnim("walk", false);
    co_await engine::WaitForSeconds{0.5f};
    if (self) engine::Destroy(gameObject());
    co_return;
  }
  if (changeFaceObj) {
    changeFaceObj->SetEnabled(true);
    changeFaceObj->ChangeFaceFunc();
  }
  health->TakeDamage();
  SetAnim("walk", false);
  SetAnim("gethit", true);
  co_await engine::WaitForSeconds{0.3f};
  if (!self) co_return;
  SetAnim("gethit", false);
  SetAnim("walk", true);
}

}  // namespace game
