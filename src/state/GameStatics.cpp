/*
 * Registers the StaticChecks reset with Statics, without running it.
 */
#include "state/GameStatics.h"

#include "platform/core/Statics.h"
#include "state/StaticChecks.h"

namespace game {

void RegisterGameStatics() {
  engine::Statics::Register("StaticChecks", &StaticChecks::ResetToDefaults);
}

}  // namespace game
