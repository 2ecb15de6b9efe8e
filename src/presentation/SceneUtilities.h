#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class Collider;
}

// Small components that authors put on level, menu and effect objects: timed removal, constant
// spinning and drifting, random sizing and lighting, a wall that follows the player forward and
// a looping background strip.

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

// Points the scene's light from one side or the other, at random.
class Random_Light_Direction : public engine::Behaviour {
  ENGINE_COMPONENT(Random_Light_Direction)

  void Start() override;
};

// Drifts along world x; an object named "right_Cube" sends it back to x = -6.5.
class BallsMoveForward : public engine::Behaviour {
  ENGINE_COMPONENT(BallsMoveForward)

  float movingSpeed = 2.0f;

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

// A looping background strip: a panel that enters it jumps ahead past the other panels.
class BGLooper : public engine::Behaviour {
  ENGINE_COMPONENT(BGLooper)

  int numBGPanels = 10;

  void OnTriggerEnter(engine::Collider& other) override;
};

// A wall behind the player that follows it forward along +x and never moves back.
class ReversePathBlocker : public engine::Behaviour {
  ENGINE_COMPONENT(ReversePathBlocker)

  engine::Vector3 offset;
  float current_X_Pos = 0.0f;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
};

// A ring of random width.
class enemyRing : public engine::Behaviour {
  ENGINE_COMPONENT(enemyRing)

  float randomSize = 1.0f;

  void Start() override;
};

// A square of random width and height.
class enemySquare : public engine::Behaviour {
  ENGINE_COMPONENT(enemySquare)

  float randomSizeForXAndY = 1.0f;

  void Start() override;
};

}  // namespace game
