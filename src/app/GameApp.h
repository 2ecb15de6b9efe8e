#pragma once

#include "app/CommandLine.h"

namespace app {

// Runs the game: sets up the back ends the options ask for, opens the start-up scene and
// drives the frame loop. Returns the process exit status.
int RunGame(const Options& options);

}  // namespace app
