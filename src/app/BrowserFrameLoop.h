#pragma once

#include "app/CommandLine.h"

namespace app {

// True when this is the browser build running in a page and the options ask for a window: the
// page then drives the frames.
bool BrowserPlays(const Options& options);

// Mounts the saved data, then starts the run and hands its frames to the browser, one per
// animation frame. Returns at once; the run goes on after main has returned.
int PlayInBrowser(const Options& options);

}  // namespace app
