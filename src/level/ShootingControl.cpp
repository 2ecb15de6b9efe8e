#include "level/ShootingControl.h"

#include <vector>

#include "enemies/Boss.h"
#include "enemies/EnemyController.h"
#include "enemies/Projectiles.h"
#include "enemies/RangedEnemies.h"
#include "enemies/SmallEnemyController.h"
#include "level/GameplayManager.h"
#include "level/SceneRefs.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

// Shots leave from the character's chest, a little in front of it.
constexpr float kMuzzleHeight = 1.3f;
constexpr float kMuzzleAhead = 0.9f;

bool IsThreat(const engine::GameObject& object) {
  if (const auto* boss = object.GetComponent<Boss>()) return boss->isActive;
  if (const auto* shooter = object.GetComponent<Enemy_Ai_Custom_CK>()) return shooter->isActive;
  return object.GetComponent<Enemy_Ai_Follow_CK>() || object.GetComponent<EnemyProjectile>();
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
  engine::Engine::Current()->ForEachGameObject([&](engine::GameObject& object) {
    if (engine::Vector3::Distance(object.transform()->position(), from) > reach) return true;
    if (IsAlertMelee(object))
      melee = true;
    else if (IsThreat(object))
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

  // The aim is where the camera's centre ray meets something beyond the character.
  const float past = engine::Vector3::Distance(eye, body) + 1.0f;
  engine::Vector3 aim = eye + look * aimDistance;
  for (const engine::RaycastHit& hit :
       engine::Physics::RaycastAll(eye, look, aimDistance, engine::Physics::kAllLayers,
                                   engine::QueryTriggerInteraction::Ignore)) {
    if (hit.distance > past) {
      aim = hit.point;
      break;
    }
  }
  engine::Vector3 flat = look;
  flat.y = 0.0f;
  const engine::Vector3 from =
      body + engine::Vector3::up() * kMuzzleHeight + flat.normalized() * kMuzzleAhead;
  const engine::Vector3 direction = (aim - from).normalized();
  manager->bulletSpawnPosRef->transform()->SetPosition(from);
  manager->bulletDirectionPosRef->transform()->SetPosition(from - direction * shotSpeed);
  manager->FireBulletFunc();
}

}  // namespace game
