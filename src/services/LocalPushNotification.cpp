/*
 * Turns the local hour into one scheduled reminder. Start reads the clock, cancels what is
 * pending, draws the evening delay and fills the notification from ChooseReminder's answer.
 * Outside testing, and barring a clock change, the delays place the reminder between 9:00 and
 * 20:59 local time, whatever the starting hour.
 */
#include "services/LocalPushNotification.h"

#include "platform/core/Random.h"
#include "platform/sdk/Sdk.h"

namespace game {
namespace {

std::tm DeviceLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

Android_IOS_Local_Push_Notification::Choice Android_IOS_Local_Push_Notification::ChooseReminder(
    int hour, bool testing, int eveningHours) const {
  // The test build's 10 seconds are handled by the caller; the text is the morning one.
  if (testing) return {std::chrono::hours(0), &notificationMessage1};
  if (hour >= 0 && hour <= 8) return {std::chrono::hours(12), &notificationMessage3};
  if (hour >= 9 && hour <= 12) return {std::chrono::hours(24), &notificationMessage1};
  if (hour >= 21 && hour <= 23) return {std::chrono::hours(12), &notificationMessage3};
  // Covers hours 13 to 20: with a draw of 21 to 23 hours, a start at 13 lands at 10 to 12 the next
  // day, one at 20 at 17 to 19.
  return {std::chrono::hours(eveningHours), &notificationMessage2};
}

void Android_IOS_Local_Push_Notification::Start() {
  randomNotificatinIcon = engine::Random::Range(0, engine::kNotificationIconCount);
  currentHour = (localClock ? localClock() : DeviceLocalTime()).tm_hour;
  engine::LocalNotifications& notifications = engine::Sdk::Current().Notifications();
  // Must come before Schedule, or it would cancel the new reminder too.
  notifications.CancelAll();

  const int eveningHours = engine::Random::Range(21, 24);
  const Choice choice = ChooseReminder(currentHour, isTesting, eveningHours);
  engine::LocalNotification reminder;
  reminder.title = gameName;
  reminder.message = *choice.text;
  reminder.delay = isTesting ? std::chrono::seconds(10) : std::chrono::seconds(choice.delay);
  reminder.icon = engine::NotificationIconAt(randomNotificatinIcon);
  reminder.iconColor = {1.0f, 1.0f, 1.0f, 1.0f};
  notifications.Schedule(reminder);
}

void Android_IOS_Local_Push_Notification::ResetStatics() {
  localClock = nullptr;
}

}  // namespace game
