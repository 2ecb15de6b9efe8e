#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "player/Joystick.h"

namespace game {

class PlayerController;

// A developer's way to try one of the player's touch and mouse input modes in the running
// game (`brindlow --input-mode NAME`): each frame it calls that mode on the level's
// PlayerController and shows what the mode gave in a small overlay at the top left. The joystick
// modes put their joystick on the screen; the turning mode gives the character a PlayerRotater.
// It lives across scene loads, so it follows the player into every level attempt.
class InputModeTryout : public engine::Behaviour {
  ENGINE_COMPONENT(InputModeTryout)

  // One of ModeNames().
  std::string mode;

  // The modes that can be tried, each with a line saying what it is.
  struct ModeInfo {
    std::string_view name;
    std::string_view about;
  };
  static const std::vector<ModeInfo>& Modes();
  static bool IsMode(std::string_view name);

  void Update() override;
  void OnGUI() override;

  // The overlay's lines as of the last frame.
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  void Run(PlayerController& player);
  Joystick* EnsureJoystick(PlayerController& player);

  std::vector<std::string> lines_;
  std::string lastWord_;  // what the mode last logged or read on a lift
  std::string lastSide_ = "-";
  int taps_ = 0;
  size_t logSeen_ = 0;
  engine::Ref<Joystick> joystick_;
};

}  // namespace game
