/*
 * Registers Initialiser by name and binds two of its members to the field names used in content.
 */
#include "state/StateTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "state/Initialiser.h"

namespace game {

void RegisterStateTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Initialiser>("Initialiser")
      .Field("analyticsObj", &Initialiser::analyticsObj)
      .Field("loadingText", &Initialiser::loadingText);
}

}  // namespace game
