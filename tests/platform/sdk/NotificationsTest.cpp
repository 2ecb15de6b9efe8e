/*
 * Tests how FileLocalNotifications keeps pending reminders in notifications.json, and how icon
 * indices map to icons and names. The file tests schedule reminders built by Reminder in a
 * temporary directory and read the JSON back with ReadJson. What is pending lives in the file, so
 * it carries over from one object to the next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/sdk/FileLocalNotifications.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A missing or malformed file makes parse throw, which fails the test that called this.
nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

LocalNotification Reminder(std::string message, std::chrono::seconds delay) {
  return {"Brindlow", std::move(message), delay, NotificationIcon::Star, {1, 1, 1, 1}};
}

TEST(FileLocalNotificationsTest, CancelThenScheduleLeavesOnlyTheNewestReminder) {
  testing_support::TempDir dir;
  // Two starts of the game, each replacing the pending reminder; one object per start.
  for (auto [message, delay] : {std::pair{"first", 12h}, std::pair{"second", 24h}}) {
    // A new object each time round means the second pass can only meet the first reminder through
    // the file.
    FileLocalNotifications notifications(dir.path());
    notifications.CancelAll();
    notifications.Schedule(Reminder(message, delay));
  }
  auto pending = ReadJson(dir.path() / "notifications.json")["pending"];
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0]["title"], "Brindlow");
  EXPECT_EQ(pending[0]["message"], "second");
  // The second delay of 24 hours is 86400 seconds; a leftover first reminder would show 43200.
  EXPECT_EQ(pending[0]["delaySeconds"], 24 * 3600);
  EXPECT_EQ(pending[0]["icon"], "star");
  EXPECT_EQ(pending[0]["iconColor"], nlohmann::json::array({1.0, 1.0, 1.0, 1.0}));
  EXPECT_TRUE(pending[0]["fireAt"].is_string());
}

TEST(FileLocalNotificationsTest, ScheduleWithoutCancelKeepsEarlierReminders) {
  testing_support::TempDir dir;
  FileLocalNotifications notifications(dir.path());
  notifications.Schedule(Reminder("one", 10s));
  notifications.Schedule(Reminder("two", 20s));
  EXPECT_EQ(ReadJson(notifications.FilePath())["pending"].size(), 2u);
}

TEST(FileLocalNotificationsTest, BrokenFileIsMovedAsideNotLost) {
  testing_support::TempDir dir;
  // The temporary stream closes at the end of this statement, so the broken text is on disk before
  // the object below is made.
  std::ofstream(dir.path() / "notifications.json") << "{ not json";
  Log::Clear();
  FileLocalNotifications notifications(dir.path());
  notifications.Schedule(Reminder("fresh", 10s));

  EXPECT_TRUE(Log::Contains("moved aside"));
  std::ifstream aside(dir.path() / "notifications.json.broken");
  std::string kept;
  std::getline(aside, kept);
  EXPECT_EQ(kept, "{ not json");
  auto pending = ReadJson(notifications.FilePath())["pending"];
  // The new list starts empty after the move and holds just the reminder scheduled now.
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0]["message"], "fresh");
}

TEST(NotificationIconTest, IndicesMapToTheSixIconsInOrder) {
  const char* names[] = {"bell", "clock", "event", "heart", "message", "star"};
  for (int i = 0; i < kNotificationIconCount; ++i)
    EXPECT_EQ(NotificationIconName(NotificationIconAt(i)), names[i]);
  // Valid indices run from 0 to 5, so 6 and -1 are the nearest values outside on each side, and
  // both fall back to the bell.
  EXPECT_EQ(NotificationIconAt(6), NotificationIcon::Bell);
  EXPECT_EQ(NotificationIconAt(-1), NotificationIcon::Bell);
}

}  // namespace
}  // namespace engine
