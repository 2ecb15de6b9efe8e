#include "app/AutoplayBot.h"

namespace app {

void AutoplayBot::BeforeFrame(engine::Engine& /*engine*/) {}

void AutoplayBot::AfterFrame(engine::Engine& /*engine*/) {}

}  // namespace app
