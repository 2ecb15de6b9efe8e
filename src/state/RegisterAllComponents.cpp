#include "state/RegisterAllComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/camera/CameraTypes.h"
#include "platform/nav/NavTypes.h"
#include "platform/tween/TweenTypes.h"
#include "state/Initialiser.h"

namespace game {

void RegisterAllComponents() {
  engine::RegisterTweenTypes();
  engine::RegisterCameraTypes();
  engine::RegisterNavTypes();
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Initialiser>("Initialiser")
      .Field("analyticsObj", &Initialiser::analyticsObj);
}

}  // namespace game
