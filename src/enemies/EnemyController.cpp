#include "enemies/EnemyController.h"

#include "enemies/HealthHandler.h"
#include "enemies/NoticeCue.h"
#include "platform/core/Objects.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "player/ThrowController.h"
#include "services/SoundsAndSfxHandler.h"
#include "session/LevelHost.h"

namespace game {

void EnemyController::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  if (!other || !other->CompareTag("axe")) return;
  ThrowController* axe = ThrowController::_instance();
  if (isActive) {
    StartCoroutine(GetHit());
    if (axe) axe->WeaponStartPull();
    dieOnlyOnce = false;
  } else if (axe) {
    axe->WeaponStartPull();
  }
}

engine::Coroutine EnemyController::GetHit() {
  auto* health = gameObject()->GetComponent<HealthHandler>();
  const float h = health ? health->enemyCurrentHealth : 0.0f;
  if (health) health->TakeDamage();
  LevelHost* gm = LevelHost::Current();
  if (h <= 25.0f) {
    isActive = false;
    if (noticeCue) noticeCue->Quiet();
    PaintDeathYellow(playerSkinObj.get());
    if (gm) gm->CreateEffect(transform()->position(), Effect::Plus50FlyText);
    SoundsAndSfxHandler::JabaihitSFXPlay();
    SetAnim("walk", false);
    SetAnim("gethit", true);
    SetAnim("die", true);
    co_await engine::WaitForSeconds{1.5f};
    if ((gm = LevelHost::Current())) gm->CreateEffect(transform()->position(), Effect::EnemyPop);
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
