#include "state/RegisterAllComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/tween/TweenTypes.h"
#include "state/Initialiser.h"

namespace game {

void RegisterAllComponents() {
  engine::RegisterTweenTypes();
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Initialiser>("Initialiser")
      .Field("analyticsObj", &Initialiser::analyticsObj);
}

}  // namespace game
