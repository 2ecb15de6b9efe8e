#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace game {

// The layout record on the root of a level template: theme flags, checkpoints in walking order
// and the enemy groups, with the level's static counters.
class LevelsVariables : public engine::Behaviour {
  ENGINE_COMPONENT(LevelsVariables)

  static inline engine::SingleInstance<LevelsVariables> _mainInstance;
  static LevelsVariables* _instance() { return _mainInstance.Get(); }

  // Enemy groups of the level still standing.
  static inline int totalEnemyGroupCount = 0;
  // Checkpoints of the level.
  static inline int totalCheckPointCount = 0;
  // Walks raised by groups cleared while the character was already walking, still to be taken.
  static inline int walksOwed = 0;

  bool isWaterBackground = false;
  bool isColorfulFog = false;
  bool isSnowLevels = false;
  bool isCastleLevel = false;
  bool isBossLevel = false;
  engine::Ref<engine::GameObject> sideBuildingsParent;
  std::vector<engine::Ref<engine::GameObject>> allCheckpoints;
  std::vector<engine::Ref<engine::GameObject>> allEnemyGroups;

  void Start() override;
  void Update() override;

  static void ResetStatics();
};

}  // namespace game
