/*
 * Puts a random multiplier on a swinging reward target and, on the first axe strike, pays it out
 * through the player, then shuts out the other targets through a shared flag.
 */
#include "enemies/MoveTweenForFlowerGears.h"

#include <string>

#include "platform/core/Objects.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/tween/Tween.h"
#include "player/PlayerController.h"
#include "session/LevelHost.h"

namespace game {

void MoveTweenForFlowerGears::Start() {
  // The flag is static, so any target that starts re-arms the whole set.
  onlyOnce = true;
  xNumberReward = engine::Random::Range(2, 15);
  if (xNum) xNum->text = std::to_string(xNumberReward) + "X";
  engine::Tween::MoveTo(gameObject(), {{"x", xPos},
                                       {"easeType", "linear"},
                                       {"time", _time},
                                       {"delay", delay},
                                       {"loopType", "pingPong"}});
}

void MoveTweenForFlowerGears::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  // After one strike this turns away hits on the remaining targets as well, so a level pays a
  // single multiplier.
  if (!onlyOnce || !other || !other->CompareTag("axe")) return;
  LevelHost* gm = LevelHost::Current();
  if (gm) gm->CreateEffect(transform()->position(), Effect::LevelEndRewardPop);
  if (PlayerController* player = PlayerController::_instance())
    player->LevelFinishCallFunc(xNumberReward);
  if (gm) gm->Vibrate(75);
  onlyOnce = false;
  engine::Destroy(gameObject());
}

}  // namespace game
