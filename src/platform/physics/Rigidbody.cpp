/*
 * Turns calls on a body component into changes on its Bullet rigid body. Setters store the value
 * in the component first and then have the world apply it, so a setting holds even while there is
 * no body to receive it. Calls that read or change motion go through Ready, which settles the
 * world's pending registrations and gives null when no built body is in Bullet; velocities then
 * use the pending fields, while forces and torques are dropped. Angular velocities are degrees per
 * second here and radians per second in Bullet, so they are converted on each crossing.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

using physics_detail::FromBt;
using physics_detail::ToBt;

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Rigidbody::Rigidbody() = default;

// The pending velocities and state_ keep their defaults, so a copy starts unregistered and at rest
// until its own OnEnable.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      collisionDetectionMode_(other.collisionDetectionMode_),
      constraints_(other.constraints_) {}

Rigidbody::~Rigidbody() {
  // The world holds raw pointers to the state, so it must let go of them before the unique_ptr
  // member frees it.
  if (state_) state_->world->Remove(*this);
}

void Rigidbody::OnEnable() {
  // A body that already has a state is registered, so a repeated enable must not add it twice.
  if (state_) return;
  if (PhysicsSystem* system = PhysicsSystem::Current())
    system->WorldFor(*gameObject()->scene()).Add(*this);
}

void Rigidbody::OnDisable() {
  if (state_) state_->world->Remove(*this);
}

physics_detail::BodyState* Rigidbody::Ready() const {
  if (!state_) return nullptr;
  state_->world->Flush();
  // The pointer is read afresh after the flush rather than assumed to have survived it.
  return state_ && state_->inWorld ? state_.get() : nullptr;
}

void Rigidbody::SettingsChanged(bool rebuild) {
  if (state_) state_->world->BodySettingsChanged(*state_, rebuild);
}

void Rigidbody::RejectSetting(const char* setting, float value) const {
  Log::Write("Rigidbody on '" + name() + "': " + setting + " " + std::to_string(value) +
             " is not allowed; the old value stays");
}

void Rigidbody::SettingsLoaded() {
  auto check = [this](const char* setting, float& value, float fallback, bool zeroAllowed) {
    // NaN and infinity fail the first test. A loaded mass of 0 becomes 1, whereas a drag of 0 is
    // kept and a drag of -1 becomes 0.
    if (std::isfinite(value) && (value > 0.0f || (zeroAllowed && value == 0.0f))) return;
    Log::Write("Rigidbody on '" + name() + "': " + setting + " " + std::to_string(value) +
               " is not allowed; using " + std::to_string(fallback));
    value = fallback;
  };
  check("mass", mass_, 1.0f, false);
  check("drag", drag_, 0.0f, true);
  check("angular drag", angularDrag_, 0.05f, true);
  // A rebuild is asked for because any field may have changed, including the kinematic flag, which
  // SetIsKinematic also treats as needing one.
  SettingsChanged(true);
}

void Rigidbody::SetMass(float mass) {
  // Zero is refused as well as negatives, since Bullet takes a mass of 0 to mean an immovable
  // body.
  if (!std::isfinite(mass) || !(mass > 0.0f)) return RejectSetting("mass", mass);
  mass_ = mass;
  SettingsChanged(false);
}

void Rigidbody::SetDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0.0f) return RejectSetting("drag", drag);
  drag_ = drag;
  SettingsChanged(false);
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0.0f) return RejectSetting("angular drag", drag);
  angularDrag_ = drag;
  SettingsChanged(false);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  SettingsChanged(false);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the same value again returns early and so avoids a needless rebuild.
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  SettingsChanged(true);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  collisionDetectionMode_ = mode;
  SettingsChanged(false);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  SettingsChanged(false);
}

Vector3 Rigidbody::velocity() const {
  if (physics_detail::BodyState* body = Ready()) return FromBt(body->body->getLinearVelocity());
  return pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
  if (!Finite(velocity)) return;
  physics_detail::BodyState* body = Ready();
  if (!body) {
    pendingVelocity_ = velocity;
    return;
  }
  if (body->kinematic) return;  // a kinematic body's motion is its transform's
  body->body->setLinearVelocity(ToBt(velocity));
  // Setting a velocity does not wake a Bullet body, so a sleeping one would stay put without this.
  body->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  if (physics_detail::BodyState* body = Ready())
    return FromBt(body->body->getAngularVelocity()) * Mathf::Rad2Deg;
  // Already in degrees per second, as SetAngularVelocity stored it, so no conversion.
  return pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& degreesPerSecond) {
  if (!Finite(degreesPerSecond)) return;
  physics_detail::BodyState* body = Ready();
  if (!body) {
    pendingAngularVelocity_ = degreesPerSecond;
    return;
  }
  if (body->kinematic) return;
  body->body->setAngularVelocity(ToBt(degreesPerSecond * Mathf::Deg2Rad));
  body->body->activate(true);
}

Vector3 Rigidbody::position() const {
  return transform()->position();
}

Quaternion Rigidbody::rotation() const {
  return transform()->rotation();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  const Vector3 origin = position();
  physics_detail::BodyState* body = Ready();
  if (!body) return origin;
  // The offset is in the object's frame and must be turned with it. With an offset of (0, 1, 0)
  // and the object at (5, 0, 0), the result is (5, 1, 0) unrotated and (5, -1, 0) after a half
  // turn about z.
  return origin + rotation() * FromBt(body->comLocal.getOrigin());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  physics_detail::BodyState* body = Ready();
  if (!body || body->kinematic || !Finite(force)) return;
  btRigidBody& rb = *body->body;
  rb.activate(true);
  switch (mode) {
    case ForceMode::Force:
      rb.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass, so multiplying first cancels it: mass 2 and acceleration 3 give
      // force 6, which yields 3 again.
      rb.applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      rb.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      // Bullet's apply calls scale by the linear factor themselves, but setLinearVelocity does
      // not; without it an axis with factor 0 would still gain speed.
      rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(force) * rb.getLinearFactor());
      break;
  }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  physics_detail::BodyState* body = Ready();
  if (!body || body->kinematic || !Finite(force) || !Finite(position)) return;
  btRigidBody& rb = *body->body;
  rb.activate(true);
  // Bullet expects the point as an offset from the centre of mass in world axes, not as a world
  // position.
  const btVector3 arm = ToBt(position - worldCenterOfMass());
  switch (mode) {
    case ForceMode::Force:
      rb.applyForce(ToBt(force), arm);
      break;
    case ForceMode::Acceleration:
      rb.applyForce(ToBt(force * mass_), arm);
      break;
    case ForceMode::Impulse:
      rb.applyImpulse(ToBt(force), arm);
      break;
    case ForceMode::VelocityChange:
      // The mass cancels for the linear change only; the spin gained still depends on the body's
      // inertia.
      rb.applyImpulse(ToBt(force * mass_), arm);
      break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  physics_detail::BodyState* body = Ready();
  if (!body || body->kinematic || !Finite(torque)) return;
  btRigidBody& rb = *body->body;
  rb.activate(true);
  switch (mode) {
    case ForceMode::Force:
      rb.applyTorque(ToBt(torque));
      break;
    case ForceMode::Impulse:
      rb.applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::Acceleration: {
      // Bullet multiplies torque by the inverse inertia, so the world-space inertia turns the
      // wanted angular acceleration into the torque that produces it.
      const btMatrix3x3 inertia = rb.getInvInertiaTensorWorld().inverse();
      rb.applyTorque(inertia * ToBt(torque * Mathf::Deg2Rad));
      break;
    }
    case ForceMode::VelocityChange:
      rb.setAngularVelocity(rb.getAngularVelocity() +
                            ToBt(torque * Mathf::Deg2Rad) * rb.getAngularFactor());
      break;
  }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& center, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (!std::isfinite(force) || !Finite(center) || !std::isfinite(radius) ||
      !std::isfinite(upwardsModifier))
    return;
  const Vector3 target = worldCenterOfMass();
  const float distance = Vector3::Distance(target, center);
  float scale = 1.0f;
  if (radius > 0.0f) {
    if (distance >= radius) return;
    // With radius 10, a body 4 away gets 0.6 of the force.
    scale = 1.0f - distance / radius;
  }
  // Only the direction uses the lowered centre; the fall-off above uses the real one. With the
  // centre at the origin, a target at (3, 0, 0) and a modifier of 4, the push runs along (0.6,
  // 0.8, 0).
  Vector3 direction = (target - (center - Vector3::up() * upwardsModifier)).normalized();
  if (direction == Vector3::zero()) direction = Vector3::up();
  AddForce(direction * (force * scale), mode);
}

void Rigidbody::Sleep() {
  physics_detail::BodyState* body = Ready();
  if (!body || body->kinematic) return;
  btRigidBody& rb = *body->body;
  // Clearing both velocities first means a later wake does not resume the old motion.
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  rb.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  physics_detail::BodyState* body = Ready();
  if (body && !body->kinematic) body->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  physics_detail::BodyState* body = Ready();
  return body && !body->kinematic && body->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (!Finite(position)) return;
  if (!state_) {
    transform()->SetPosition(position);
    return;
  }
  // Only recorded here, so no flush is needed; a second call before the step replaces the first
  // target.
  state_->hasMovePosition = true;
  state_->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (!state_) {
    transform()->SetRotation(rotation);
    return;
  }
  state_->hasMoveRotation = true;
  state_->moveRotation = rotation.normalized();
}

void Rigidbody::Teleport(const Vector3& position, const Quaternion& rotation) {
  if (!Finite(position)) return;
  // The transform is written before the world is called, because World::Teleport places the body
  // at its object's current pose.
  transform()->SetPosition(position);
  transform()->SetRotation(rotation);
  physics_detail::BodyState* body = Ready();
  if (!body) return;
  // Drops targets left by MovePosition and MoveRotation, which would otherwise pull the body away
  // again at the next step.
  body->hasMovePosition = body->hasMoveRotation = false;
  body->world->Teleport(*body);
}

}  // namespace engine
