/*
 * Fills an engine with the game's systems and reports whether the UI could attach to GL when it
 * had to. The options are taken by value because the input back end is moved out of them into the
 * input system.
 */
#include "state/GameSystems.h"

#include "platform/camera/CameraRigSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/UiSystem.h"

namespace game {

bool InstallGameSystems(engine::Engine& engine, GameSystemsOptions options) {
  if (!options.input) options.input = std::make_unique<engine::ScriptedInputBackend>();
  engine.AddSystem(std::make_unique<engine::InputSystem>(std::move(options.input)));
  engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
  engine::NavMeshSystem::Of(engine);
  engine::TweenRunner::Of(engine);
  engine::CameraRigSystem::Of(engine);  // after the tweens, so the rig sees this frame's values
  if (options.device)
    engine.AddSystem(std::make_unique<engine::RenderSystem>(*options.device));
  else
    engine.AddSystem(std::make_unique<engine::RenderSystem>());
  auto* ui = engine.AddSystem(std::make_unique<engine::UiSystem>(options.assets));
  // A null device, or one whose version text is "none", skips the GL step and counts as success.
  // After a failed attach the systems already added stay in the engine.
  if (options.device && options.device->VersionText() != "none") {
    std::string error;
    if (!ui->AttachGl(error)) {
      engine::Log::Write("The UI cannot draw: " + error);
      return false;
    }
  }
  return true;
}

}  // namespace game
