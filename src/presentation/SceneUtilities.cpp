/*
 * Schedules an object's removal when it starts, and spins an object by a step scaled to the frame
 * time.
 */
#include "presentation/SceneUtilities.h"

#include "platform/core/Objects.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"

namespace game {

// ObjectDestroyer inherits this Start and differs only in its default delay.
void Destroy::Start() {
  engine::Destroy(gameObject(), destroyTime);
}

void Rotate::Update() {
  transform()->Rotate({0.0f, 0.0f, static_cast<float>(speed) * engine::Time::deltaTime()});
}

}  // namespace game
