#pragma once

namespace game {

class GameplayManager;

// Builds a level attempt's world: the level from the template cycle, its colour theme, the
// reward zone's visibility and the player character from the selected skin. Works on the scene's
// GameplayManager, which holds the authored references.
class LevelAssembler {
 public:
  explicit LevelAssembler(GameplayManager& manager) : gm(manager) {}

  // The 0-based place of a 1-based serial number in a repeating cycle of `routineOfX`.
  static int FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX);

  void LoadLevelGraphics();
  void ApplyTheme();
  void ShowRewardZone(bool shown);
  void LoadPlayerGraphics();

 private:
  GameplayManager& gm;
};

}  // namespace game
