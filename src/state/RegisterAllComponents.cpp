#include "state/RegisterAllComponents.h"

#include "platform/camera/CameraTypes.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/nav/NavTypes.h"
#include "platform/render/RenderRegistration.h"
#include "platform/tween/TweenTypes.h"
#include "state/Initialiser.h"

namespace game {

void RegisterAllComponents() {
  engine::RegisterTweenTypes();
  engine::RegisterCameraTypes();
  engine::RegisterNavTypes();
  engine::RegisterRenderComponents();
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Initialiser>("Initialiser")
      .Field("analyticsObj", &Initialiser::analyticsObj);
}

}  // namespace game
