#include "presentation/RotateAround.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"
#include "session/LevelHost.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

constexpr float kDegreesPerSecond = 20.0f;
// The circle stays inside the road corridor, clear of the buildings beside it, and the view
// looks at the character's chest rather than its feet.
constexpr float kMaxOrbitRadius = 4.0f;
constexpr float kLookHeight = 1.2f;

// The authored offset with its ground distance kept within the corridor; an offset with no
// ground distance at all looks from behind the character.
engine::Vector3 CorridorOffset(engine::Vector3 offset) {
  engine::Vector3 ground{offset.x, 0.0f, offset.z};
  const float distance = ground.magnitude();
  if (distance < 0.01f) return {0.0f, offset.y, -kMaxOrbitRadius};
  if (distance > kMaxOrbitRadius) ground = ground * (kMaxOrbitRadius / distance);
  return {ground.x, offset.y, ground.z};
}

}  // namespace

bool RotateAround::LevelEndViewDue() {
  const PlayerController* player = PlayerController::_instance();
  return StaticChecks::isLevelFinish && !StaticChecks::canManualControl && player &&
         player->isMiniGameFinished;
}

void RotateAround::Start() {
  canOffMainCam = true;
  onlyOnce = true;
  if (target) offset = transform()->position() - target->transform()->position();
}

void RotateAround::Update() {
  engine::Camera* camera = gameObject()->GetComponent<engine::Camera>();
  if (!LevelEndViewDue()) {
    if (camera) camera->SetEnabled(false);
    return;
  }
  if (camera) camera->SetEnabled(true);
  if (target)
    transform()->RotateAround(target->transform()->position(), engine::Vector3::up(),
                              kDegreesPerSecond * engine::Time::deltaTime());
  if (canOffMainCam) {
    if (LevelHost* level = LevelHost::Current())
      if (engine::GameObject* camera = level->MainCamera()) camera->SetActive(false);
    canOffMainCam = false;
  }
}

void RotateAround::LateUpdate() {
  if (!LevelEndViewDue() || !onlyOnce) return;
  if (target) {
    const engine::Vector3 centre = target->transform()->position();
    transform()->SetPosition(centre + CorridorOffset(offset));
    transform()->LookAt(centre + engine::Vector3::up() * kLookHeight);
  }
  onlyOnce = false;
}

}  // namespace game
