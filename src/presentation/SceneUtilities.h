#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class Collider;
}

// Small components that authors put on level and effect objects: timed removal and constant
// spinning.

namespace game {

// Removes its object `destroyTime` seconds after it starts.
class Destroy : public engine::Behaviour {
  ENGINE_COMPONENT(Destroy)

  float destroyTime = 4.0f;

  void Start() override;
};

// Removes its object `delayTime` seconds after it starts.
class ObjectDestroyer : public engine::Behaviour {
  ENGINE_COMPONENT(ObjectDestroyer)

  float delayTime = 1.0f;

  void Start() override;
};

// Turns about its own z axis, `speed` degrees a second.
class Rotate : public engine::Behaviour {
  ENGINE_COMPONENT(Rotate)

  int speed = 5;

  void Update() override;
};

}  // namespace game
