/*
 * Prints reminders from the local notification store to standard output, reading them as JSON from
 * the resolved data directory; both outcomes return 0.
 */
#include "app/NotificationsCommand.h"

#include <iostream>

#include "platform/sdk/FileLocalNotifications.h"
#include "platform/store/DataDirectory.h"

namespace app {

int RunNotificationsCommand(const Options& options) {
  engine::FileLocalNotifications notifications(engine::ResolveDataDirectory(options.dataDir));
  const nlohmann::json pending = notifications.Pending();
  if (pending.empty()) {
    std::cout << "no reminder pending\n";
    return 0;
  }
  for (const nlohmann::json& reminder : pending) {
    // Tolerates an incomplete reminder: a key that is absent or holds something other than a
    // string prints as "?", so the line keeps its three parts.
    auto field = [&reminder](const char* key) {
      return reminder.contains(key) && reminder[key].is_string() ? reminder[key].get<std::string>()
                                                                 : std::string("?");
    };
    std::cout << field("fireAt") << "  " << field("title") << ": " << field("message") << "\n";
  }
  return 0;
}

}  // namespace app
