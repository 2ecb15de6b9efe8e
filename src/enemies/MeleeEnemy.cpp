#include "enemies/MeleeEnemy.h"

#include "level/GameplayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/GlmConvert.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerController.h"
#include "player/ThrowController.h"
#include "state/StaticChecks.h"

namespace game {

void MeleeEnemy::InitialisationFunc() {
  attackOnlyOnce = true;
  dieOnlyOnce = true;
  _animator = gameObject()->GetComponent<engine::Animator>();
  AnimationInitSetFunc();
}

void MeleeEnemy::AnimationInitSetFunc() {
  SetAnim("walk", true);
  SetAnim("gethit", false);
  SetAnim("die", false);
  SetAnim("attack", false);
}

void MeleeEnemy::SetAnim(std::string_view parameter, bool value) {
  if (_animator) _animator->SetBool(parameter, value);
}

void MeleeEnemy::Update() {
  if (StaticChecks::canManualControl && isActive) {
    transform()->Translate(engine::Vector3::forward() * (engine::Time::deltaTime() * moveSpeed));
    SetAnim("active", true);
  } else if (!StaticChecks::canManualControl) {
    SetAnim("active", false);
    SetAnim("walk", false);
  }
  engine::GameObject* target = nullptr;
  if (PlayerController* player = PlayerController::_instance()) {
    target = player->gameObject();
  } else if (GameplayManager* gm = GameplayManager::_instance(); gm && gm->vcam) {
    target = gm->vcam->gameObject();
  }
  if (target) transform()->LookAt(target->transform()->position());
}

void MeleeEnemy::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player") || !attackOnlyOnce) return;
  StaticChecks::canManualControl = false;
  StartCoroutine(DelayFunc("attack"));
  attackOnlyOnce = false;
}

void MeleeEnemy::OnTriggerStay(engine::Collider& other) {
  if (!other.CompareTag("Player") || !StaticChecks::canManualControl || !dieOnlyOnce) return;
  StartCoroutine(DelayFunc("gethit"));
  dieOnlyOnce = false;
}

engine::Coroutine MeleeEnemy::AttackSequence() {
  isActive = false;
  SetAnim("walk", false);
  SetAnim("gethit", false);
  SetAnim("die", false);
  SetAnim("attack", true);
  co_await engine::WaitForSeconds{0.5f};
  if (GameplayManager* gm = GameplayManager::_instance()) gm->GameoverCallFunc();
  SetAnim("attack", false);
  SetAnim("active", false);
  co_await engine::WaitForSeconds{1.0f};
  if (ThrowController* axe = ThrowController::_instance()) axe->ResetAxeFunc();
}

void PaintDeathYellow(engine::GameObject* skin) {
  if (!skin) return;
  auto* renderer = skin->GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = skin->GetComponentInChildren<engine::MeshRenderer>(true);
  if (!renderer) return;
  const glm::vec4 yellow = engine::ToGlm(engine::Color::yellow());
  renderer->material().SetColor(engine::Material::kEmissionColor, yellow);
  renderer->material().SetColor(engine::Material::kColor, yellow);
}

}  // namespace game
