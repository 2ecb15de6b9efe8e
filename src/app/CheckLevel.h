#pragma once

#include "app/CommandLine.h"

namespace app {

// `brindlow check-level FILE...`: builds each level as the game would and checks it (see
// LevelChecks.h), then lets the bot play one attempt of it (at its place in the cycle list beside
// it, levels/cycle.json, else as level 1). One line per problem on stderr,
// "FILE: OBJECT: what is wrong"; status 1 when any file has one.
int RunCheckLevel(const Options& options);

}  // namespace app
