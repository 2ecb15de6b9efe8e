#include "state/RegisterAllComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "state/Initialiser.h"

namespace game {

void RegisterAllComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Initialiser>("Initialiser")
      .Field("analyticsObj", &Initialiser::analyticsObj);
}

}  // namespace game
