#pragma once

#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class GameplayManager;

// Builds a level attempt's world: the level from the template cycle, its colour theme, the
// reward zone's visibility and the player character from the selected skin. Works on the scene's
// GameplayManager, which holds the authored references.
// The level template's last child, the reward targets' zone, goes by this name.
inline constexpr const char* kRewardZoneName = "Level_End_Mini_Game_Parent";

class LevelAssembler {
 public:
  explicit LevelAssembler(GameplayManager& manager) : gm(manager) {}

  // The 0-based place of a 1-based serial number in a repeating cycle of `routineOfX`.
  static int FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX);

  // The template every attempt plays in place of the cycle's (a level file named on the command
  // line); null plays the cycle.
  static engine::Ref<engine::GameObject> levelOverride;

  void LoadLevelGraphics();
  void ApplyTheme();
  void ShowRewardZone(bool shown);
  void LoadPlayerGraphics();

 private:
  GameplayManager& gm;
};

}  // namespace game
