/*
 * Keeps one physics world per scene, made the first time something in that scene needs it, and
 * passes steps and scene unloads on to them. Wherever components are added in bulk, bodies go
 * before colliders. Worlds are held by pointer, so references to them stay valid when the list
 * grows.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

PhysicsSystem::PhysicsSystem() {
  // Components enabled before the system existed join now.
  Engine* engine = Engine::Current();
  if (!engine) return;
  engine->ForEachGameObject([this](GameObject& object) {
    for (Rigidbody* body : object.GetComponents<Rigidbody>())
      if (body->isActiveAndEnabled()) WorldFor(*object.scene()).Add(*body);
    for (Collider* collider : object.GetComponents<Collider>())
      if (collider->isActiveAndEnabled()) WorldFor(*object.scene()).Add(*collider);
    return true;
  });
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<PhysicsSystem>() : nullptr;
}

// The count goes up before the worlds step, so handlers already see the new number. The list size
// is read afresh on each turn, so a world added by a handler is stepped in this same call.
void PhysicsSystem::FixedStep(float step) {
  ++stepCount_;
  // Handlers may add worlds while the earlier ones step.
  for (size_t i = 0; i < worlds_.size(); ++i) worlds_[i]->Step(step);
}

void PhysicsSystem::SceneUnloading(Scene& scene) {
  auto it = std::find_if(worlds_.begin(), worlds_.end(),
                         [&scene](const auto& world) { return &world->scene() == &scene; });
  if (it == worlds_.end()) return;
  // ReleaseAll clears the state of these components, without which Add would take them as
  // registered and do nothing. The world is erased before they are added elsewhere, and the
  // iterator is not used after that.
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  (*it)->ReleaseAll(&colliders, &bodies);
  worlds_.erase(it);
  // What moved to another scene since the last step carries on there.
  for (Rigidbody* body : bodies) WorldFor(*body->gameObject()->scene()).Add(*body);
  for (Collider* collider : colliders) WorldFor(*collider->gameObject()->scene()).Add(*collider);
}

// Creates the world when the scene has none; FindWorld is the lookup without that effect.
physics_detail::World& PhysicsSystem::WorldFor(Scene& scene) {
  if (physics_detail::World* world = FindWorld(&scene)) return *world;
  worlds_.push_back(std::make_unique<physics_detail::World>(*this, scene));
  return *worlds_.back();
}

physics_detail::World* PhysicsSystem::FindWorld(const Scene* scene) const {
  for (const auto& world : worlds_)
    if (&world->scene() == scene) return world.get();
  return nullptr;
}

// Scenes without a world are left out rather than given one, and a null scene matches no world.
std::vector<physics_detail::World*> PhysicsSystem::QueryWorlds() const {
  std::vector<physics_detail::World*> worlds;
  if (Engine* engine = Engine::Current())
    for (const Scene* scene : {engine->activeScene(), engine->persistentScene()})
      if (physics_detail::World* world = FindWorld(scene)) worlds.push_back(world);
  return worlds;
}

}  // namespace engine
