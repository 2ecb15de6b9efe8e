/*
 * Gives the component registry the effect name table, so content can use those names.
 */
#include "session/SessionTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "session/Effects.h"

namespace game {

void RegisterSessionTypes() {
  engine::ComponentRegistry::RegisterEnumTable<Effect>(kEffectNames);
}

}  // namespace game
