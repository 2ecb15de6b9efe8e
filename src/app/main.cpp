#include "app/CheckLevel.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/NotificationsCommand.h"
#include "app/PrefsCommand.h"

#if defined(__SANITIZE_ADDRESS__)
// Sanitized builds of the game open GL contexts, whose drivers keep a few bytes for the life
// of the process; the leak checks of our own code run in the test programs.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}
#endif

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseCommandLine(argc, argv);
  if (parsed.exitCode) return *parsed.exitCode;
  if (parsed.options.prefs) return app::RunPrefsCommand(parsed.options);
  if (parsed.options.notifications) return app::RunNotificationsCommand(parsed.options);
  if (parsed.options.checkLevel) return app::RunCheckLevel(parsed.options);
  return app::RunGame(parsed.options);
}
