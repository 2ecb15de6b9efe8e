#pragma once

#include <string_view>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace game {

// The direction of the eight-way swipe. The numbers are part of the vocabulary: 4 is no swipe.
enum class Swipe {
  Up = 0,
  Down = 1,
  Left = 2,
  Right = 3,
  None = 4,
  UpLeft = 5,
  UpRight = 6,
  DownLeft = 7,
  DownRight = 8,
};

std::string_view SwipeName(Swipe swipe);

// Which half of the screen a side tap landed on.
enum class ScreenSide { None, Left, Right };

// The rules the touch and mouse input modes of PlayerController share, apart from any input.
namespace input_modes {

// A moved touch is a tap only up to this long, in seconds.
inline constexpr float kMovedTapTime = 0.15f;
// The finger ids the tap-or-drag detector tracks: 0 to kTrackedFingers - 1.
inline constexpr int kTrackedFingers = 10;
// A touch time compares equal to a tap limit within this much: the game clock is a float, so a
// touch of exactly the limit can read a few ulps longer.
inline constexpr float kTapTimeSlack = 1e-4f;

// The eight-way direction of a normalised swipe `d`: the straight directions hold the windows
// -t < d < t across their axis, the diagonals the quadrants between them. `keep` when no rule
// holds (a component exactly 0 outside the windows).
Swipe EightWaySwipe(engine::Vector2 d, float tweakFactor, Swipe keep);
// The four-way direction of a normalised swipe, with the windows -0.8 to 0.2 across each axis;
// None for a swipe in no direction (a touch that did not move included).
Swipe FourWaySwipe(engine::Vector2 d);
// Whether a touch held `duration` seconds is a tap: up to kMovedTapTime if it moved, up to
// `stillThreshold` if it did not.
bool IsTap(float duration, bool moved, float stillThreshold);
// Whether the logger's touch from `first` to `last` went further than `dragDistance` along
// either screen axis.
bool IsDrag(const engine::Vector3& first, const engine::Vector3& last, float dragDistance);
// The half of a screen `screenWidth` pixels wide that pixel column `x` lies in.
ScreenSide SideOf(float x, float screenWidth);

}  // namespace input_modes
}  // namespace game
