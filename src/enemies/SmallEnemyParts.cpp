/*
 * Runs a dead enemy's last moments and dresses a live one: the ragdoll takes its impulses at start
 * and times its own removal, while the outfit holder sets its children's visibility once.
 */
#include "enemies/SmallEnemyParts.h"

#include "enemies/MeleeEnemy.h"
#include "platform/core/Objects.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "session/LevelHost.h"

namespace game {

void SmallEnemyRegdoll::Start() {
  PaintDeathYellow(playerSkinObj.get());
  const int up = engine::Random::Range(400, 800);
  const int forward = engine::Random::Range(400, 800);
  _rb = gameObject()->GetComponent<engine::Rigidbody>();
  // Without a rigid body there is no throw, but the timed removal still follows.
  if (_rb) {
    _rb->AddForce(engine::Vector3::up() * static_cast<float>(up), engine::ForceMode::Impulse);
    _rb->AddForce(engine::Vector3::forward() * static_cast<float>(forward),
                  engine::ForceMode::Impulse);
  }
  StartCoroutine(DelayFunc());
}

engine::Coroutine SmallEnemyRegdoll::DelayFunc() {
  co_await engine::WaitForSeconds{1.5f};
  if (LevelHost* gm = LevelHost::Current())
    gm->CreateEffect(transform()->position(), Effect::EnemyPop);
  if (mainParentObj) engine::Destroy(mainParentObj.get());
}

void SmallEnemyOutfitHandler::Start() {
  for (int i = 0; i < transform()->childCount(); ++i) {
    engine::GameObject* piece = transform()->GetChild(i)->gameObject();
    // Tested before the tie, so a selected outfit of 4 shows child 4 even when canshowTie is 0.
    if (i == selectedOutfit)
      piece->SetActive(true);
    else if (i == 4)
      piece->SetActive(canshowTie == 1);
    else
      piece->SetActive(false);
  }
}

}  // namespace game
