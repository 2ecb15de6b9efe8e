/*
 * Each frame projects the target's world position through a camera and moves this object to the
 * resulting screen point.
 */
#include "player/AimTarger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "session/LevelHost.h"

namespace game {

void AimTarger::Update() {
  const engine::GameObject* target = targerInWorldPos.get();
  if (!target) return;
  // The current level's main camera is preferred; the engine's main camera is the fallback.
  const engine::Camera* camera = nullptr;
  if (const LevelHost* level = LevelHost::Current())
    if (const engine::GameObject* main = level->MainCamera())
      camera = main->GetComponent<engine::Camera>();
  if (!camera) camera = engine::Camera::main();
  if (!camera) return;
  transform()->SetPosition(camera->WorldToScreenPoint(target->transform()->position()));
}

}  // namespace game
