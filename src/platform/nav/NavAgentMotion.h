#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/nav/NavMesh.h"

namespace engine {

// The movement of one agent over a navigation mesh: it follows the corners of its path toward
// the destination, accelerating and braking, stays on the mesh and stops once it is within its
// stopping distance. The mesh is passed to each call, never kept, so the agent holds no pointer
// into the scene.
class NavAgentMotion {
 public:
  // Settings, free to change at any time.
  float speed = 3.5f;             // top speed, metres per second
  float acceleration = 8.0f;      // metres per second squared, used for speeding up and braking
  float angularSpeed = 120.0f;    // turning rate, degrees per second
  float stoppingDistance = 0.0f;  // the agent stops this far (along its path) from the destination
  bool updateRotation = true;     // turn to face the direction of movement

  // Puts the agent at the closest point of the mesh near `position`. Returns false, and leaves the
  // agent off the mesh at `position`, when there is no mesh there. Any path is dropped.
  bool Warp(const NavMesh& mesh, glm::vec3 position);

  // Plans a path from the agent to `target`. Returns false when there is no path (the agent or
  // the target is off the mesh); the agent then has no path, stays where it is, and
  // PathStatus() is Invalid. A cut-off target gives a Partial path to the closest reachable point.
  bool SetDestination(const NavMesh& mesh, glm::vec3 target);
  void ResetPath();

  // Advances the agent by `dt` seconds.
  void Step(const NavMesh& mesh, float dt);

  glm::vec3 Position() const { return position_; }
  bool IsOnNavMesh() const { return poly_ != 0; }
  // Yaw in degrees about +Y; 0 faces +Z, 90 faces +X.
  float Yaw() const { return yaw_; }
  void SetYaw(float degrees) { yaw_ = degrees; }
  glm::quat Rotation() const;

  NavPathStatus PathStatus() const { return status_; }
  bool HasPath() const { return !corners_.empty(); }
  // The end of the current path (the destination snapped to the mesh).
  glm::vec3 Destination() const { return destination_; }
  // The corners still ahead, the next one first.
  const std::vector<glm::vec3>& Corners() const { return corners_; }
  // Distance along the path to its end; 0 without a path.
  float RemainingDistance() const { return remaining_; }
  // The velocity the agent wants: toward the next corner at up to its speed, braking so it comes
  // to rest at its stopping distance; zero once there or without a path.
  glm::vec3 DesiredVelocity() const { return desiredVelocity_; }
  // The velocity it actually moved with during the last step.
  glm::vec3 Velocity() const { return velocity_; }

 private:
  bool Relocate(const NavMesh& mesh);
  void DropReachedCorners();
  float ComputeRemaining() const;
  glm::vec3 ComputeDesired() const;
  void Turn(float dt);

  glm::vec3 position_{0.0f};
  NavPolyRef poly_ = 0;
  float yaw_ = 0.0f;
  NavPathStatus status_ = NavPathStatus::None;
  std::vector<glm::vec3> corners_;
  glm::vec3 lastCorner_{0.0f};  // where the agent was heading from toward corners_.front()
  glm::vec3 destination_{0.0f};
  float remaining_ = 0.0f;
  glm::vec3 desiredVelocity_{0.0f};
  glm::vec3 velocity_{0.0f};
};

}  // namespace engine
