/*
 * Maps notification icons to their text names and integer indices to icons, with the bell as the
 * fallback both ways.
 */
#include "platform/sdk/LocalNotifications.h"

namespace engine {

std::string_view NotificationIconName(NotificationIcon icon) {
  switch (icon) {
    case NotificationIcon::Bell:
      return "bell";
    case NotificationIcon::Clock:
      return "clock";
    case NotificationIcon::Event:
      return "event";
    case NotificationIcon::Heart:
      return "heart";
    case NotificationIcon::Message:
      return "message";
    case NotificationIcon::Star:
      return "star";
  }
  // Reached only by a value outside the enumerators, such as one cast from an unchecked integer.
  return "bell";
}

NotificationIcon NotificationIconAt(int index) {
  if (index < 0 || index >= kNotificationIconCount) return NotificationIcon::Bell;
  return static_cast<NotificationIcon>(index);
}

}  // namespace engine
