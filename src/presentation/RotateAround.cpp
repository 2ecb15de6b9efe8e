#include "presentation/RotateAround.h"

#include "level/GameplayManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"
#include "state/StaticChecks.h"

namespace game {

namespace {

constexpr float kDegreesPerSecond = 20.0f;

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
    if (GameplayManager* manager = GameplayManager::_instance())
      if (manager->mainCameraRef) manager->mainCameraRef->SetActive(false);
    canOffMainCam = false;
  }
}

void RotateAround::LateUpdate() {
  if (!LevelEndViewDue() || !onlyOnce) return;
  if (target) transform()->SetPosition(target->transform()->position() + offset);
  onlyOnce = false;
}

}  // namespace game
