#include "progression/LevelsHandler.h"

#include "platform/core/Log.h"

namespace game {

void LevelsHandler::UnlockAllLevelsFunc() {
  engine::Log::Write("LevelsHandler: unlock all levels");
}

}  // namespace game
