#include "state/GameSystems.h"

#include "platform/core/Engine.h"
#include "platform/camera/CameraRigSystem.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/tween/TweenRunner.h"

namespace game {

void InstallGameSystems(engine::Engine& engine) {
  engine::TweenRunner::Of(engine);
}

}  // namespace game
