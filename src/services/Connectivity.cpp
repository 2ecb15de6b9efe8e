/*
 * Passes on the SDK's connection state; an offline answer also asks the current level, if any, for
 * a pop-up.
 */
#include "services/Connectivity.h"

#include "platform/sdk/Sdk.h"
#include "session/LevelHost.h"

namespace game {

bool HasInternetConnection() {
  if (engine::Sdk::Current().HasInternetConnection()) return true;
  if (LevelHost* level = LevelHost::Current()) level->ShowPopUp("noInternet");
  return false;
}

}  // namespace game
