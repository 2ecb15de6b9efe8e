/*
 * Projects a world object's position through a camera each frame and moves this object's transform
 * to the resulting screen point.
 */
#include "player/AimTarger.h"

#include "level/GameplayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace game {

void AimTarger::Update() {
  const engine::GameObject* target = targerInWorldPos.get();
  if (!target) return;
  const engine::Camera* camera = nullptr;
  if (const GameplayManager* manager = GameplayManager::_instance();
      manager && manager->mainCameraRef)
    camera = manager->mainCameraRef->GetComponent<engine::Camera>();
  // Used when the manager, its camera reference or the Camera component is absent.
  if (!camera) camera = engine::Camera::main();
  if (!camera) return;
  transform()->SetPosition(camera->WorldToScreenPoint(target->transform()->position()));
}

}  // namespace game
