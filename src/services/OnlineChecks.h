#pragma once

namespace game {

// Whether the device is online, as last checked (a fresh check starts in the background); when
// it is not, the level's pop-up says so. For the links and the level unlock.
bool HasInternetConnection();

// Whether a rewarded video can be asked for: always with a local stand-in, else when online;
// when not, the level's pop-up says so.
bool CanReachRewardedVideo();

}  // namespace game
