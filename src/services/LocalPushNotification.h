#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace game {

// Once when it starts, replaces the pending reminder with one new local notification inviting
// the player back; the delay and the text depend on the hour of the day.
class Android_IOS_Local_Push_Notification : public engine::Behaviour {
  ENGINE_COMPONENT(Android_IOS_Local_Push_Notification)

  // Test build: the reminder fires after 10 seconds.
  static constexpr bool isTesting = false;

  int currentHour = 0;
  int randomNotificatinIcon = 0;
  std::string gameName = "Brindlow";
  std::string notificationMessage1 = "Are You Ready For you Next Mission !!!";
  std::string notificationMessage2 = "Dare It To Fling It !!!";
  std::string notificationMessage3 = "Be The Craziest Brindlow Ever !!!";

  // The device's local time now; tests put their own clock here.
  static inline std::function<std::tm()> localClock;

  void Start() override;

  struct Choice {
    std::chrono::hours delay;
    const std::string* text;
  };
  // The delay and text for a start at `hour` (0-23); `eveningHours` is the draw from [21, 24)
  // used in the afternoon and early evening.
  Choice ChooseReminder(int hour, bool testing, int eveningHours) const;

  static void ResetStatics();
};

}  // namespace game
