#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Coroutine.h"
#include "platform/math/Vector3.h"
#include "session/Effects.h"

namespace game {

class GameplayManager;

// The HUD messages and feedback effects of a level attempt: effects by kind, vibration, the
// pop-up panel, the status counters, cheer-ups, confetti, camera shake, the life bar and the
// player's shot. Works on the scene's GameplayManager, which holds the authored references and
// hosts the timed sequences.
class LevelFeedback {
 public:
  explicit LevelFeedback(GameplayManager& manager) : gm(manager) {}

  void CreateEfx(engine::Vector3 position, Effect effect);
  void Vibrate(int vibratePercentage);
  // Shows the pop-up with its message; none shows the message of a name that named nothing.
  void ShowPopUp(std::optional<PopUp> popUp);
  static std::optional<PopUp> PopUpNamed(std::string_view name);
  void HidePopUp();
  void RefreshCollectedCounters();
  void ShakeMainCamera();
  void RefreshLifeBar(bool isIncrease);
  void FireBullet();

  static engine::Coroutine ConfettiBlast(GameplayManager& manager);
  static engine::Coroutine RandomCheerUp(GameplayManager& manager);
  // Closes the pop-up after `delay` unless it has been closed in the meantime: the first of
  // several openings closes the panel, and a later one's timer then lapses.
  static engine::Coroutine AutoClosePopUp(GameplayManager& manager, int closings, float delay);

 private:
  GameplayManager& gm;
};

}  // namespace game
