#include "presentation/SceneUtilities.h"

#include "platform/core/Objects.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"

namespace game {

namespace {

void SetX(engine::Transform& transform, float x) {
  engine::Vector3 at = transform.position();
  at.x = x;
  transform.SetPosition(at);
}

}  // namespace

void Destroy::Start() {
  engine::Destroy(gameObject(), destroyTime);
}

void Rotate::Update() {
  transform()->Rotate({0.0f, 0.0f, static_cast<float>(speed) * engine::Time::deltaTime()});
}

void Random_Light_Direction::Start() {
  const float yaw = engine::Random::Range(1, 3) == 1 ? 30.0f : -30.0f;
  transform()->SetEulerAngles({50.0f, yaw, 0.0f});
}

void BallsMoveForward::Update() {
  transform()->Translate(engine::Vector3(movingSpeed * engine::Time::deltaTime(), 0.0f, 0.0f),
                         engine::Space::World);
}

void BallsMoveForward::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject()->name() == "right_Cube") SetX(*transform(), -6.5f);
}

void BGLooper::OnTriggerEnter(engine::Collider& other) {
  const auto* box = dynamic_cast<const engine::BoxCollider*>(&other);
  if (!box) return;
  const float width = box->size().x * other.transform()->lossyScale().x;
  const float panels = static_cast<float>(numBGPanels);
  engine::Transform& panel = *other.transform();
  SetX(panel, panel.position().x + width * panels - width / panels);
}

void ReversePathBlocker::Start() {
  if (const PlayerController* player = PlayerController::_instance())
    offset = transform()->position() - player->transform()->position();
  current_X_Pos = transform()->position().x;
}

void ReversePathBlocker::Update() {
  current_X_Pos = transform()->position().x;
}

void ReversePathBlocker::LateUpdate() {
  const PlayerController* player = PlayerController::_instance();
  if (!player) return;
  const float followX = player->transform()->position().x + offset.x;
  if (current_X_Pos <= followX) SetX(*transform(), followX);
}

void enemyRing::Start() {
  randomSize = engine::Random::Range(0.7f, 2.5f);
  const engine::Vector3 scale = transform()->localScale();
  transform()->SetLocalScale({randomSize, scale.y, randomSize});
}

void enemySquare::Start() {
  randomSizeForXAndY = engine::Random::Range(0.7f, 2.5f);
  const engine::Vector3 scale = transform()->localScale();
  transform()->SetLocalScale({randomSizeForXAndY, randomSizeForXAndY, scale.z});
}

}  // namespace game
