#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>

namespace engine {

// The six built-in small icons of the notification plug-in.
enum class NotificationIcon { Bell, Clock, Event, Heart, Message, Star };
inline constexpr int kNotificationIconCount = 6;

// "bell", "clock", ...
std::string_view NotificationIconName(NotificationIcon icon);
// Icon by index 0-5 in the order above; out-of-range indices give the bell.
NotificationIcon NotificationIconAt(int index);

struct LocalNotification {
  std::string title;
  std::string message;
  std::chrono::seconds delay{0};
  NotificationIcon icon = NotificationIcon::Bell;
  std::array<float, 4> iconColor{1, 1, 1, 1};  // RGBA in [0, 1]
};

// Reminders scheduled on the device, without a server.
class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  virtual void CancelAll() = 0;
  virtual void Schedule(const LocalNotification& notification) = 0;
};

}  // namespace engine
