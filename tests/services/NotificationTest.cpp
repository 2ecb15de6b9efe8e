/*
 * Checks which local reminder the game schedules as its scene opens, and when it is due. The
 * fixture tests go through the real start with a scripted clock and notification service, while
 * the last test calls ChooseReminder directly with a fixed hour and draw.
 */
#include <gtest/gtest.h>

#include "platform/sdk/ScriptedLocalNotifications.h"
#include "platform/sdk/Sdk.h"
#include "progression/MenuFixture.h"
#include "services/LocalPushNotification.h"

namespace {

using engine::Sdk;
using game::Android_IOS_Local_Push_Notification;
using namespace std::chrono_literals;

std::function<std::tm()> ClockAt(int hour, int minute) {
  return [hour, minute] {
    std::tm t{};
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
  };
}

// The reminder the shipped game scene schedules when it opens.
class ReminderTest : public menu_test::MenuTest {
 protected:
  // The scripted service is installed before the game starts, because the reminder is scheduled
  // during the start.
  void SetUp() override {
    MenuTest::SetUp();
    notifications = &Sdk::Current().Use(std::make_unique<engine::ScriptedLocalNotifications>());
  }
  engine::ScriptedLocalNotifications* notifications = nullptr;
};

TEST_F(ReminderTest, DelayAndTextByTheHourOfTheStart) {
  // The cases sit on either side of the hour limits 9 and 21. Only 20:59 falls in the range with a
  // drawn delay, so only there do fewest and most differ.
  struct Case {
    int hour, minute;
    std::chrono::seconds fewest, most;
    const char* text;
  } cases[] = {
      {8, 59, 12h, 12h, "Be The Craziest Brindlow Ever !!!"},
      {9, 0, 24h, 24h, "Are You Ready For you Next Mission !!!"},
      {20, 59, 21h, 23h, "Dare It To Fling It !!!"},
      {21, 0, 12h, 12h, "Be The Craziest Brindlow Ever !!!"},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hour * 100 + c.minute);
    Android_IOS_Local_Push_Notification::localClock = ClockAt(c.hour, c.minute);
    if (first)
      StartGame();
    else
      RestartGame();
    first = false;
    // Each start replaces the reminder of the one before.
    ASSERT_EQ(notifications->Pending().size(), 1u);
    const engine::LocalNotification& reminder = notifications->Pending()[0];
    EXPECT_EQ(reminder.title, "Brindlow");
    EXPECT_EQ(reminder.message, c.text);
    EXPECT_GE(reminder.delay, c.fewest);
    EXPECT_LE(reminder.delay, c.most);
    // The drawn delay must still be a whole number of hours.
    EXPECT_EQ(reminder.delay % 3600s, 0s);
    EXPECT_EQ(reminder.iconColor, (std::array<float, 4>{1, 1, 1, 1}));
  }
}

TEST(ReminderChoiceTest, TheTestBuildTextAndTheEveningDraw) {
  Android_IOS_Local_Push_Notification reminder;
  EXPECT_EQ(*reminder.ChooseReminder(15, true, 22).text, reminder.notificationMessage1);
  for (int hours : {21, 22, 23}) {
    const auto choice = reminder.ChooseReminder(13, false, hours);
    EXPECT_EQ(choice.delay, std::chrono::hours(hours));
    EXPECT_EQ(*choice.text, reminder.notificationMessage2);
  }
  // Hour 12 still gets the fixed 24 hours although 22 is passed as the draw; from 13 on, the draw
  // is used.
  EXPECT_EQ(reminder.ChooseReminder(12, false, 22).delay, 24h);
  EXPECT_EQ(reminder.ChooseReminder(0, false, 22).delay, 12h);
}

}  // namespace
