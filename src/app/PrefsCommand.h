#pragma once

#include "app/CommandLine.h"

namespace app {

// `brindlow prefs`: lists the saved keys; `brindlow prefs set KEY VALUE`: writes one.
int RunPrefsCommand(const Options& options);

}  // namespace app
