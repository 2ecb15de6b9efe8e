#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/PrefsCommand.h"

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseCommandLine(argc, argv);
  if (parsed.exitCode) return *parsed.exitCode;
  if (parsed.options.prefs) return app::RunPrefsCommand(parsed.options);
  return app::RunGame(parsed.options);
}
