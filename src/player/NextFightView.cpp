/*
 * Picks the point the view should face next and turns the orbit camera to it. NextFightCentre
 * walks the level's groups in order and averages the positions of the first one with an active
 * enemy; FaceNextFight passes that point to the camera rig.
 */
#include "player/NextFightView.h"

#include "platform/camera/FreeLookCamera.h"
#include "platform/camera/FreeLookInput.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "player/EnemyQuery.h"
#include "player/LevelsVariables.h"
#include "session/LevelHost.h"

namespace game {

namespace {

// Body height of an enemy above the ground it stands on.
constexpr float kBodyHeight = 1.0f;

}  // namespace

std::optional<engine::Vector3> NextFightCentre() {
  const LevelHost* level = LevelHost::Current();
  const engine::GameObject* levelObject = level ? level->CurrentLevelObject() : nullptr;
  const LevelsVariables* layout =
      levelObject ? levelObject->GetComponent<LevelsVariables>() : nullptr;
  if (!layout) return std::nullopt;
  for (const engine::Ref<engine::GameObject>& group : layout->allEnemyGroups) {
    if (!group || !group->activeInHierarchy()) continue;
    const engine::Transform* t = group->transform();
    engine::Vector3 sum;
    int count = 0;
    for (int i = 0; i < t->childCount(); ++i) {
      const engine::Transform* enemy = t->GetChild(i);
      // Inactive enemies are skipped so they do not pull the average towards empty ground.
      if (!enemy->gameObject()->activeInHierarchy()) continue;
      // A small enemy walks as its live body, the root's first child.
      if (enemy->childCount() > 0 &&
          EnemyActive(*enemy->GetChild(0)->gameObject(), EnemyKind::Small))
        enemy = enemy->GetChild(0);
      sum += enemy->position();
      ++count;
    }
    // Enemies at (2, 0, 0) and (6, 0, 0) give (4, 1, 0). A group with no active enemy is passed
    // over, which also avoids dividing by zero.
    if (count > 0) return sum / static_cast<float>(count) + engine::Vector3::up() * kBodyHeight;
  }
  return std::nullopt;
}

void FaceNextFight() {
  const LevelHost* level = LevelHost::Current();
  engine::FreeLookCamera* rig = level ? level->OrbitCamera() : nullptr;
  // Checked before the search, so a held pointer leaves the view untouched.
  if (!rig || engine::FreeLookInput::PointerHeld()) return;
  if (const std::optional<engine::Vector3> centre = NextFightCentre())
    rig->TurnToFace(*centre, kFaceNextFightSeconds);
}

}  // namespace game
