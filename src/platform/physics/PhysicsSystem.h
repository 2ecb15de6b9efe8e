#pragma once

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace engine {

class Scene;
namespace physics_detail {
class World;
}

// The physics layer in the frame loop: one Bullet world per scene, stepped once per fixed
// step, each step followed by its trigger and contact events. Add it before creating objects:
//   engine.AddSystem(std::make_unique<PhysicsSystem>());
class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The system of the current engine, or null.
  static PhysicsSystem* Current();

  void FixedStep(float step) override;
  void SceneUnloading(Scene& scene) override;

  // Fixed steps taken since the system was added.
  uint64_t stepCount() const { return stepCount_; }

  physics_detail::World& WorldFor(Scene& scene);
  physics_detail::World* FindWorld(const Scene* scene) const;
  // The worlds of the loaded scenes that queries look at.
  std::vector<physics_detail::World*> QueryWorlds() const;

 private:
  std::vector<std::unique_ptr<physics_detail::World>> worlds_;
  uint64_t stepCount_ = 0;
};

}  // namespace engine
