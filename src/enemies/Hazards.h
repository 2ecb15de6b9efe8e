#pragma once

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "session/Effects.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace game {

// Wakes what touches it: melee enemies, explosive barrels, the boss and stationary shooters.
class ObjectDetector : public engine::Behaviour {
  ENGINE_COMPONENT(ObjectDetector)

  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void Wake(engine::GameObject* object, bool byContact);
};

// The blast of an explosive barrel.
class Grenade : public engine::Behaviour {
  ENGINE_COMPONENT(Grenade)

  float explosionRadius = 5.0f;
  float force = 100.0f;
  // What the blast looks like (an effect name in content).
  Effect blastEffect = Effect::FireBlast;

  // Run by the barrel: one frame later, pushes every body around it but the player's and hits
  // every small enemy collider in range.
  engine::Coroutine Explode();
};

// An explosive barrel: woken by a detector, blown up by the axe.
class GranadeMeshTrigger : public engine::Behaviour {
  ENGINE_COMPONENT(GranadeMeshTrigger)

  engine::Ref<engine::GameObject> grenade;
  bool isActive = false;

  void Start() override { isActive = false; }
  void OnCollisionEnter(const engine::Collision& collision) override;
};

// A box that shatters into its broken copy.
class BreakBoxScript : public engine::Behaviour {
  ENGINE_COMPONENT(BreakBoxScript)

  engine::Ref<engine::GameObject> breakedBox;

  // Shatters into its pieces: the axe striking it, or a barrel's blast.
  void Break();
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  bool broken_ = false;
};

// The kill zone under the level: removes stray props and projectiles, ends a live run.
class DestroyDragable : public engine::Behaviour {
  ENGINE_COMPONENT(DestroyDragable)

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void EndLiveRun(engine::GameObject& object);
};

// Removes the walking enemies tagged "enemyai" that reach it.
class StopEnemy : public engine::Behaviour {
  ENGINE_COMPONENT(StopEnemy)

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Stop(engine::GameObject* object);
};

// On the player character: what its body runs into (obstacles and enemy props). The body is a
// trigger, so most of what it meets arrives as trigger entries.
class DetectPlayerTrigger : public engine::Behaviour {
  ENGINE_COMPONENT(DetectPlayerTrigger)

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void Handle(engine::GameObject* object);
};

// Destroys a linked object on request.
class DestroyRefObj : public engine::Behaviour {
  ENGINE_COMPONENT(DestroyRefObj)

  engine::Ref<engine::GameObject> targetToDestroy;

  void DestroyRefFunc();
};

}  // namespace game
