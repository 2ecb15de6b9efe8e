#pragma once

#include "app/CommandLine.h"

namespace app {

// `brindlow notifications`: the reminder pending in the data directory, one line each
// ("FIRE-AT  TITLE: MESSAGE"), or a line saying there is none.
int RunNotificationsCommand(const Options& options);

}  // namespace app
