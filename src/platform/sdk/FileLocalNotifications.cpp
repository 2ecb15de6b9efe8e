/*
 * Keeps the pending reminders in one JSON file, which is the only state: nothing is cached between
 * calls. Schedule reads the whole list, appends an entry and writes everything back, while
 * CancelAll writes an empty list without reading. Trouble with the file's content or with saving
 * it goes to the log, as the callers get no result.
 */
#include "platform/sdk/FileLocalNotifications.h"

#include <fstream>

#include "platform/core/Log.h"
#include "platform/sdk/SdkFiles.h"

namespace engine {

FileLocalNotifications::FileLocalNotifications(std::filesystem::path dataDirectory)
    : path_(std::move(dataDirectory) / "notifications.json") {}

nlohmann::json FileLocalNotifications::ReadPending() {
  std::error_code error;
  if (!std::filesystem::exists(path_, error)) return nlohmann::json::array();
  std::ifstream in(path_, std::ios::binary);
  // With exceptions off, malformed text gives a discarded value, which fails the is_object test
  // below and so takes the same path as a wrong layout.
  nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  if (document.is_object() && document.contains("pending") && document["pending"].is_array())
    return document["pending"];

  std::filesystem::path aside = path_;
  aside += ".broken";
  // Without the move, the next WritePending would overwrite the unreadable content.
  std::filesystem::rename(path_, aside, error);
  Log::Write("Notifications: " + path_.string() + " is not a list of pending reminders; " +
             (error ? "it could not be moved aside (" + error.message() + ")"
                    : "moved aside to " + aside.string()));
  return nlohmann::json::array();
}

void FileLocalNotifications::WritePending(const nlohmann::json& pending) {
  nlohmann::json document = {{"pending", pending}};
  std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (std::string error = sdk_files::WriteFileAtomically(path_, text); !error.empty())
    Log::Once("Notifications: reminders not saved", "Notifications: reminders not saved, " + error);
}

void FileLocalNotifications::CancelAll() {
  WritePending(nlohmann::json::array());
}

void FileLocalNotifications::Schedule(const LocalNotification& notification) {
  nlohmann::json pending = ReadPending();
  // A delay of 3600 scheduled at 12:00:00 UTC is stored as delaySeconds 3600 with a fireAt of
  // 13:00:00.
  auto fireAt = std::chrono::system_clock::now() + notification.delay;
  pending.push_back({{"title", notification.title},
                     {"message", notification.message},
                     {"delaySeconds", notification.delay.count()},
                     {"fireAt", sdk_files::UtcTimestamp(fireAt)},
                     {"icon", NotificationIconName(notification.icon)},
                     {"iconColor", notification.iconColor}});
  WritePending(pending);
}

}  // namespace engine
