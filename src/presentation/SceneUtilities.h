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

// The same job under its other content name: its field is "delayTime", one second by default.
class ObjectDestroyer : public Destroy {
  ENGINE_COMPONENT(ObjectDestroyer)

  ObjectDestroyer() { destroyTime = 1.0f; }
};

// Turns about its own z axis, `speed` degrees a second.
class Rotate : public engine::Behaviour {
  ENGINE_COMPONENT(Rotate)

  int speed = 5;

  void Update() override;
};

}  // namespace game
