#include "state/GameSystems.h"

#include <memory>

#include "platform/camera/CameraRigSystem.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenRunner.h"

namespace game {

void InstallGameSystems(engine::Engine& engine, engine::GraphicsDevice* device) {
  engine::NavMeshSystem::Of(engine);
  engine::TweenRunner::Of(engine);
  engine::CameraRigSystem::Of(engine);  // after the tweens, so the rig sees this frame's values
  if (device)
    engine.AddSystem(std::make_unique<engine::RenderSystem>(*device));
  else
    engine.AddSystem(std::make_unique<engine::RenderSystem>());
}

}  // namespace game
