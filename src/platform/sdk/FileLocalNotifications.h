#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/sdk/LocalNotifications.h"

namespace engine {

// The desktop stand-in: the pending reminders are kept in `notifications.json` of the data
// directory, {"pending": [{"title", "message", "delaySeconds", "fireAt", "icon", "iconColor"}]},
// so a developer can see what a phone would show and when. A file that cannot be read is moved
// aside (".broken") with a log line.
class FileLocalNotifications final : public LocalNotifications {
 public:
  explicit FileLocalNotifications(std::filesystem::path dataDirectory);

  void CancelAll() override;
  void Schedule(const LocalNotification& notification) override;

  const std::filesystem::path& FilePath() const { return path_; }
  // The pending reminders as stored (an empty list when there are none).
  nlohmann::json Pending() { return ReadPending(); }

 private:
  nlohmann::json ReadPending();
  void WritePending(const nlohmann::json& pending);

  std::filesystem::path path_;
};

}  // namespace engine
