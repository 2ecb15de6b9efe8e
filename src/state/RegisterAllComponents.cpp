/*
 * Makes the component types known to the registry in one call, the engine's groups first and then
 * the game's. Each group brings its own registration function, while Initialiser is registered
 * directly.
 */
#include "state/RegisterAllComponents.h"

#include "level/LevelTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/camera/CameraTypes.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/render/RenderRegistration.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/UiTypes.h"
#include "progression/ProgressionTypes.h"
#include "state/Initialiser.h"

namespace game {

void RegisterAllComponents() {
  engine::RegisterAnimTypes();
  engine::RegisterTweenTypes();
  engine::RegisterCameraTypes();
  engine::RegisterNavTypes();
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterUiTypes();
  RegisterLevelTypes();
  RegisterProgressionTypes();
  using engine::ComponentRegistry;
  // Only the two object references are named; Start and Update are overrides of the base class and
  // need no entry.
  ComponentRegistry::Register<Initialiser>("Initialiser")
      .Field("analyticsObj", &Initialiser::analyticsObj)
      .Field("loadingText", &Initialiser::loadingText);
}

}  // namespace game
