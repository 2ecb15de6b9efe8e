#include "player/WeaponScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "player/ThrowController.h"

namespace game {

void WeaponScript::Update() {
  if (!activated) return;
  // Rolling about the own forward axis is adding to the Euler z, without the round trip
  // through Euler angles.
  transform()->Rotate({0.0f, 0.0f, rotationSpeed * engine::Time::deltaTime()});
}

void WeaponScript::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  if (!other) return;
  if (ThrowController* thrower = ThrowController::_instance()) thrower->AxeTouched(*other);
  if (other->layer() != kStickLayer) return;
  engine::Log::Write(other->name());
  if (auto* body = gameObject()->GetComponent<engine::Rigidbody>()) {
    body->Sleep();
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
    body->SetIsKinematic(true);
  }
  activated = false;
}

}  // namespace game
