#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace engine {

// Shatters its object's look into small fragments that fly outwards, tumble, fall and fade.
// The fragments are loose objects of the scene: they outlive the exploded object.
class MeshExploder : public Behaviour {
  ENGINE_COMPONENT(MeshExploder)

  int fragmentCount = 12;
  float speed = 6.0f;
  float lifetime = 1.2f;

  // Spawns the fragments at the object's renderers and hides those renderers.
  void Explode();
};

// One flying piece: moves with its velocity under gravity, spins, and shrinks to nothing.
class MeshExploderFragment : public Behaviour {
  ENGINE_COMPONENT(MeshExploderFragment)

  Vector3 velocity;
  Vector3 spin;
  float lifetime = 1.2f;
  float age = 0.0f;
  Vector3 startScale = Vector3::one();

  void Start() override;
  void Update() override;
};

}  // namespace engine
