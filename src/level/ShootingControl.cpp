#include "level/ShootingControl.h"

#include <vector>

#include "enemies/Boss.h"
#include "enemies/EnemyController.h"
#include "enemies/Projectiles.h"
#include "enemies/RangedEnemies.h"
#include "enemies/SmallEnemyController.h"
#include "level/GameplayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/AuthoredRefs.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

// Shots leave this far in front of the character along the aim.
constexpr float kMuzzleAhead = 0.9f;

bool IsThreat(const engine::GameObject& object) {
  if (const auto* boss = object.GetComponent<Boss>()) return boss->isActive;
  if (const auto* shooter = object.GetComponent<Enemy_Ai_Custom_CK>()) return shooter->isActive;
  if (const auto* chaser = object.GetComponent<Enemy_Ai_Follow_CK>()) return chaser->isActive;
  return object.GetComponent<EnemyProjectile>() != nullptr;
}

// An alert melee enemy: the axe's business, which comes first.
bool IsAlertMelee(const engine::GameObject& object) {
  if (const auto* small = object.GetComponent<SmallEnemyController>()) return small->isActive;
  if (const auto* big = object.GetComponent<EnemyController>()) return big->isActive;
  return false;
}

}  // namespace

bool ShootingControl::ThreatInReach(const engine::Vector3& from, float reach) {
  bool threat = false;
  bool melee = false;
  // Asked of every object each frame: what it is first, which is cheap (and for most objects
  // one pass over their components says it is none of these), then where it is, which may
  // need its world pose worked out.
  engine::Engine::Current()->ForEachGameObject([&](engine::GameObject& object) {
    if (!object.HasComponentOfAny<SmallEnemyController, EnemyController, Boss, Enemy_Ai_Custom_CK,
                                  Enemy_Ai_Follow_CK, EnemyProjectile>())
      return true;
    const bool alertMelee = IsAlertMelee(object);
    if (!alertMelee && !IsThreat(object)) return true;
    if (engine::Vector3::Distance(object.transform()->position(), from) > reach) return true;
    if (alertMelee)
      melee = true;
    else
      threat = true;
    return !melee;
  });
  return threat && !melee;
}

bool ShootingControl::TakesPointer() {
  const ShootingControl* control = _mainInstance.cached();
  return control && (control->fighting_ || control->pressInFight_);
}

void ShootingControl::Start() {
  SetShown(hint, false);
}

void ShootingControl::Update() {
  const PlayerController* player = PlayerController::_instance();
  const ThrowController* thrower = ThrowController::_instance();
  const bool standing = StaticChecks::canManualControl && !PlayerController::isMovingToNextPoint &&
                        !StaticChecks::isLevelFinish;
  fighting_ = standing && player && thrower && thrower->hasWeapon &&
              ThreatInReach(player->transform()->position(), reach);
  SetShown(hint, fighting_);

  const bool held = engine::Input::GetMouseButton(0);
  const bool lifted = engine::Input::GetMouseButtonUp(0);
  if (fighting_ && (held || lifted))
    pressInFight_ = true;
  else if (!held && !lifted)
    pressInFight_ = false;

  sinceShot_ += engine::Time::deltaTime();
  if (fighting_ && held && sinceShot_ >= shotInterval - 1e-6f) {
    sinceShot_ = 0.0f;
    Fire();
  }
}

void ShootingControl::Fire() {
  GameplayManager* manager = GameplayManager::_instance();
  PlayerController* player = PlayerController::_instance();
  const engine::Camera* camera = engine::Camera::main();
  if (!manager || !player || !camera || !manager->bulletSpawnPosRef ||
      !manager->bulletDirectionPosRef)
    return;
  const engine::Vector3 eye = camera->transform()->position();
  const engine::Vector3 look = camera->transform()->forward();
  const engine::Vector3 body = player->transform()->position();

  // Shots leave from the camera's centre ray where it passes the character, a little ahead, and
  // fly along it: they go exactly where the aim marker points, with no parallax between the
  // camera and the character's hand.
  const float along = engine::Vector3::Dot(body - eye, look) + kMuzzleAhead;
  const engine::Vector3 from = eye + look * along;
  const engine::Vector3 direction = look;
  manager->bulletSpawnPosRef->transform()->SetPosition(from);
  manager->bulletDirectionPosRef->transform()->SetPosition(from - direction * shotSpeed);
  manager->FireBulletFunc();
}

}  // namespace game
