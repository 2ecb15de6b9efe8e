#pragma once

namespace game {

// Whether the device is online; when it is not, the level's pop-up says so.
bool HasInternetConnection();

}  // namespace game
