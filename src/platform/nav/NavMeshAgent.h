#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavAgentMotion.h"

namespace engine {

// Walks its object over the scene's navigation mesh toward a destination, around obstacles,
// and stops at its stopping distance. The agent moves the transform itself unless something
// else moved it since the agent's last step (a character controller walking the body along
// `desiredVelocity`, a script): it then follows the transform, keeping its destination, and
// only plans that frame.
class NavMeshAgent : public Behaviour {
  ENGINE_COMPONENT(NavMeshAgent)

  float speed = 3.5f;             // metres per second
  float acceleration = 8.0f;      // metres per second squared, speeding up and braking
  float angularSpeed = 120.0f;    // degrees per second
  float stoppingDistance = 0.0f;  // metres short of the destination, along the path
  bool updatePosition = true;     // the agent moves the transform
  bool updateRotation = true;     // the agent turns the transform to face its movement
  bool isStopped = false;         // holds the agent where it is; its path is kept

  // Plans a path to `target`. False when there is no mesh under the agent or the target.
  bool SetDestination(const Vector3& target);
  // Puts the agent, and its transform, at the closest point of the mesh near `position`; false
  // (the transform still goes there) when there is no mesh there. Drops the path.
  bool Warp(const Vector3& position);
  void ResetPath();

  // The end of the path (the destination snapped to the mesh).
  Vector3 destination() const;
  // Along the path; 0 without one.
  float remainingDistance() const { return motion().RemainingDistance(); }
  // Toward the next corner at up to `speed`, braking to rest at the stopping distance; zero once
  // there, without a path or while stopped.
  Vector3 desiredVelocity() const;
  Vector3 velocity() const;
  bool hasPath() const { return motion().HasPath(); }
  NavPathStatus pathStatus() const { return motion().PathStatus(); }
  bool isOnNavMesh() const { return motion().IsOnNavMesh(); }
  const NavAgentMotion& motion() const { return runtime_.motion; }

  void Start() override;
  void Update() override;

 private:
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
    NavAgentMotion motion;
    bool placed = false;
    std::uint64_t generation = 0;  // the bake the agent was placed on
    Vector3 synced;                // the transform's position when the agent last placed it
    bool warnedNoMesh = false;
  };

  const NavMesh* Mesh();
  void CopySettings();
  // Puts the agent where its transform is when it was never placed, the mesh was rebaked or
  // something else moved the transform; true in the last case.
  bool Follow(const NavMesh& mesh);
  void Placed();

  Runtime runtime_;
};

}  // namespace engine
