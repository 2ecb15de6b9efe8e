#include "platform/nav/NavAgentMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/nav/Heading.h"

namespace engine {

using heading::WrapDegrees;

namespace {

constexpr float kCornerReach = 0.05f;     // a corner this close (horizontally) counts as reached
constexpr float kArriveEpsilon = 0.001f;  // left to travel below this counts as arrived
constexpr float kTurnMinSpeed = 0.01f;    // slower than this the agent keeps its heading

glm::vec2 Flat(glm::vec3 v) {
  return {v.x, v.z};
}

}  // namespace

bool NavAgentMotion::Warp(const NavMesh& mesh, glm::vec3 position) {
  ResetPath();
  velocity_ = glm::vec3(0.0f);
  const std::optional<NavPoint> point = mesh.FindNearest(position);
  position_ = point ? point->position : position;
  poly_ = point ? point->poly : 0;
  return point.has_value();
}

bool NavAgentMotion::Relocate(const NavMesh& mesh) {
  if (mesh.IsValid(poly_)) return true;
  // The mesh was rebaked, or the agent was never placed: find the mesh under it again.
  const std::optional<NavPoint> point = mesh.FindNearest(position_);
  if (!point) {
    poly_ = 0;
    return false;
  }
  position_ = point->position;
  poly_ = point->poly;
  return true;
}

bool NavAgentMotion::SetDestination(const NavMesh& mesh, glm::vec3 target) {
  ResetPath();
  NavPath path;
  if (Relocate(mesh)) path = mesh.FindPath(position_, target);
  if (path.status == NavPathStatus::Invalid) {
    status_ = NavPathStatus::Invalid;
    return false;
  }
  status_ = path.status;
  lastCorner_ = path.corners.front();
  destination_ = path.corners.back();
  if (path.corners.size() == 1) {
    corners_ = path.corners;
  } else {
    corners_.assign(path.corners.begin() + 1, path.corners.end());
  }
  DropReachedCorners();
  remaining_ = ComputeRemaining();
  desiredVelocity_ = ComputeDesired();
  return true;
}

void NavAgentMotion::ResetPath() {
  status_ = NavPathStatus::None;
  corners_.clear();
  remaining_ = 0.0f;
  desiredVelocity_ = glm::vec3(0.0f);
}

void NavAgentMotion::DropReachedCorners() {
  while (corners_.size() > 1) {
    const glm::vec2 corner = Flat(corners_.front());
    const glm::vec2 toAgent = Flat(position_) - corner;
    // Past the line through the corner, across the leg that leads to it: head for the next one.
    const bool passed = glm::dot(toAgent, corner - Flat(lastCorner_)) >= 0.0f;
    if (glm::length(toAgent) > kCornerReach && !passed) break;
    lastCorner_ = corners_.front();
    corners_.erase(corners_.begin());
  }
}

float NavAgentMotion::ComputeRemaining() const {
  if (corners_.empty()) return 0.0f;
  float distance = glm::distance(position_, corners_.front());
  for (std::size_t i = 1; i < corners_.size(); ++i)
    distance += glm::distance(corners_[i - 1], corners_[i]);
  return distance;
}

glm::vec3 NavAgentMotion::ComputeDesired() const {
  if (corners_.empty() || poly_ == 0) return glm::vec3(0.0f);
  const float toGo = remaining_ - stoppingDistance;
  const glm::vec3 offset = corners_.front() - position_;
  const float length = glm::length(offset);
  if (toGo <= kArriveEpsilon || length <= 0.0f) return glm::vec3(0.0f);
  float desiredSpeed = std::max(speed, 0.0f);
  // Brake so that the speed reaches zero exactly at the stopping distance.
  if (acceleration > 0.0f)
    desiredSpeed = std::min(desiredSpeed, std::sqrt(2.0f * acceleration * toGo));
  return offset / length * desiredSpeed;
}

void NavAgentMotion::Step(const NavMesh& mesh, float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  if (!Relocate(mesh)) {
    // Off the mesh the agent cannot move; a path it had is gone with the mesh under it.
    if (status_ != NavPathStatus::None) {
      ResetPath();
      status_ = NavPathStatus::Invalid;
    }
    velocity_ = glm::vec3(0.0f);
    return;
  }

  DropReachedCorners();
  remaining_ = ComputeRemaining();
  desiredVelocity_ = ComputeDesired();

  glm::vec3 velocity = desiredVelocity_;
  const glm::vec3 change = desiredVelocity_ - velocity_;
  const float maxChange = acceleration * dt;
  if (acceleration > 0.0f && glm::length(change) > maxChange)
    velocity = velocity_ + change / glm::length(change) * maxChange;

  glm::vec3 step = velocity * dt;
  bool arrives = false;
  const float toGo = remaining_ - stoppingDistance;
  const float stepLength = glm::length(step);
  if (!corners_.empty() && toGo > 0.0f && stepLength >= toGo) {
    step *= toGo / stepLength;
    arrives = true;
  }

  glm::vec3 moved{0.0f};
  if (glm::length(step) > 0.0f) {
    const NavPoint next = mesh.MoveAlongSurface(NavPoint{position_, poly_}, position_ + step);
    moved = next.position - position_;
    position_ = next.position;
    poly_ = next.poly;
  }
  // What the mesh allowed, so pushing into a wall does not build up speed.
  velocity_ = arrives ? glm::vec3(0.0f) : moved / dt;

  DropReachedCorners();
  remaining_ = ComputeRemaining();
  desiredVelocity_ = ComputeDesired();
  Turn(dt);
}

void NavAgentMotion::Turn(float dt) {
  if (!updateRotation) return;
  const glm::vec2 flat = Flat(velocity_);
  if (glm::length(flat) < kTurnMinSpeed) return;
  const float target = heading::YawOf(velocity_);
  const float delta = WrapDegrees(target - yaw_);
  const float maxTurn = std::max(angularSpeed, 0.0f) * dt;
  yaw_ = WrapDegrees(yaw_ + std::clamp(delta, -maxTurn, maxTurn));
}

glm::quat NavAgentMotion::Rotation() const {
  return glm::angleAxis(glm::radians(yaw_), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace engine
