#pragma once

namespace engine {

// Who a pointer (the mouse's button 0, or one finger) belongs to, from the moment it goes down
// until it lifts.
enum class PointerOwner {
  Aim,     // the play area's one pointer: what the game reads as the primary pointer
  Ui,      // the UI element it went down on, or the UI as a whole while a panel was open
  Nobody,  // a further finger on the play area: aiming, throwing and the view ignore it
};

}  // namespace engine
