/*
 * Ties a NavAgentMotion, which plans and steps over the mesh, to the object's transform. Update
 * looks up the mesh, copies the public settings, lets Follow take in outside moves or a rebake,
 * and only then steps and writes the transform. Placed records the mesh generation and the
 * transform's position, and Follow compares against both on the next call.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/GlmConvert.h"
#include "platform/nav/Heading.h"
#include "platform/nav/NavMeshSystem.h"

namespace engine {
namespace {

// A transform further than this from where the agent left it was moved by something else.
constexpr float kMovedElsewhere = 1e-3f;

}  // namespace

void NavMeshAgent::Start() {
  NavMeshSystem::Of(*Engine::Current());
}

const NavMesh* NavMeshAgent::Mesh() {
  Scene* scene = gameObject()->scene();
  const NavMesh* mesh = scene ? NavMeshSystem::Of(*Engine::Current()).MeshFor(*scene) : nullptr;
  if (!mesh && !runtime_.warnedNoMesh) {
    // Latched so that a missing mesh is logged once rather than every frame; finding a mesh arms
    // the warning again.
    runtime_.warnedNoMesh = true;
    Log::Write("NavMeshAgent on \"" + name() + "\": no navigation mesh in its scene");
  }
  if (mesh) runtime_.warnedNoMesh = false;
  return mesh;
}

void NavMeshAgent::CopySettings() {
  NavAgentMotion& m = runtime_.motion;
  m.speed = speed;
  m.acceleration = acceleration;
  m.angularSpeed = angularSpeed;
  m.stoppingDistance = stoppingDistance;
  m.updateRotation = updateRotation;
}

// Must run after the transform has been set. It reads the position back from the transform, so
// rounding on the way through does not look like an outside move.
void NavMeshAgent::Placed() {
  Runtime& r = runtime_;
  r.placed = true;
  r.generation = NavMeshSystem::Of(*Engine::Current()).Generation(*gameObject()->scene());
  r.synced = transform()->position();
}

bool NavMeshAgent::Follow(const NavMesh& mesh) {
  Runtime& r = runtime_;
  const Vector3 at = transform()->position();
  const bool rebaked =
      r.generation != NavMeshSystem::Of(*Engine::Current()).Generation(*gameObject()->scene());
  const bool moved = r.placed && Vector3::Distance(at, r.synced) > kMovedElsewhere;
  // A drift of 0.0005 is ignored, while one of 0.01 places the agent anew.
  if (r.placed && !rebaked && !moved) return false;

  // Read before the warp, which drops the path; the route is then planned again from the new
  // place.
  const bool hadPath = r.motion.HasPath();
  const glm::vec3 destination = r.motion.Destination();
  r.motion.Warp(mesh, ToGlm(at));
  r.motion.SetYaw(heading::YawOf(ToGlm(transform()->forward())));
  if (hadPath) r.motion.SetDestination(mesh, destination);
  Placed();
  // False for a first placement or a mere rebake, so Update still steps in that frame.
  return moved;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  const NavMesh* mesh = Mesh();
  if (!mesh) return false;
  CopySettings();
  // Brings the motion to the transform's present position first, so the path starts there.
  Follow(*mesh);
  return runtime_.motion.SetDestination(*mesh, ToGlm(target));
}

bool NavMeshAgent::Warp(const Vector3& position) {
  const NavMesh* mesh = Mesh();
  CopySettings();
  bool onMesh = false;
  if (mesh) {
    onMesh = runtime_.motion.Warp(*mesh, ToGlm(position));
    transform()->SetPosition(ToEngine(runtime_.motion.Position()));
  } else {
    runtime_.motion.ResetPath();
    transform()->SetPosition(position);
  }
  Placed();
  return onMesh;
}

void NavMeshAgent::ResetPath() {
  runtime_.motion.ResetPath();
}

Vector3 NavMeshAgent::destination() const {
  return ToEngine(motion().Destination());
}

Vector3 NavMeshAgent::desiredVelocity() const {
  return isStopped ? Vector3{} : ToEngine(motion().DesiredVelocity());
}

Vector3 NavMeshAgent::velocity() const {
  return isStopped ? Vector3{} : ToEngine(motion().Velocity());
}

void NavMeshAgent::Update() {
  const NavMesh* mesh = Mesh();
  if (!mesh) return;
  CopySettings();
  const bool movedElsewhere = Follow(*mesh);
  // Comes after Follow, so an agent that is stopped or does not move its transform still keeps up
  // with outside moves and rebakes.
  if (isStopped || !updatePosition || movedElsewhere) return;

  NavAgentMotion& m = runtime_.motion;
  m.Step(*mesh, Time::deltaTime());
  if (!m.IsOnNavMesh()) return;
  transform()->SetPosition(ToEngine(m.Position()));
  if (updateRotation) transform()->SetRotation(Quaternion::Euler(0.0f, m.Yaw(), 0.0f));
  // Without this, the agent's own step would count as an outside move on the next frame.
  runtime_.synced = transform()->position();
}

}  // namespace engine
