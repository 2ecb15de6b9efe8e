#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

void RegisterPhysicsComponents();

namespace physics_detail {
struct BodyState;
class World;
}  // namespace physics_detail

// How AddForce and AddTorque read their vector.
enum class ForceMode {
  Force,           // newtons (torque: newton-metres), spread over the next step
  Acceleration,    // metres per second squared whatever the mass (torque: degrees per s²)
  Impulse,         // newton-seconds, at once (torque: newton-metre-seconds)
  VelocityChange,  // metres per second, at once, whatever the mass (torque: degrees per second)
};

enum class CollisionDetectionMode {
  Discrete,
  Continuous,             // sweeps fast motion so the body cannot pass through thin colliders
  ContinuousSpeculative,  // the same sweep, with contacts made ahead of the impact
};

enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

// A body moved by the physics world (dynamic) or by its transform (kinematic). The colliders
// on its object and its children, down to the next Rigidbody, make up its shape. A dynamic
// body's transform is written after each step; writing it yourself teleports the body. A
// kinematic body sweeps from its pose at the last step to the new one, so it reports what it
// passed through. Angular velocities are in degrees per second. Setters apply at once.
class Rigidbody : public Component {
  ENGINE_COMPONENT(Rigidbody)

  Rigidbody();
  // Copies the settings only, never the motion.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  // Linear drag: the velocity loses drag x step of itself each step.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  // Switching keeps the pose; a body made dynamic starts at rest.
  void SetIsKinematic(bool kinematic);
  CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& velocity);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& degreesPerSecond);

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 worldCenterOfMass() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // Pushes the body away from `center` with `force` scaled down linearly from full at the
  // centre to zero at `radius` (measured to the centre of mass); nothing at or beyond it.
  // A radius of 0 means no fall-off. The direction is taken from a centre lowered by
  // `upwardsModifier`, which lifts what it pushes; a body exactly at the centre goes up.
  void AddExplosionForce(float force, const Vector3& center, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Moves the body to the pose at the next step: a kinematic body sweeps there, a dynamic one
  // is placed there.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);
  // Puts the object and the body at the pose at once, without sweeping the way there.
  void Teleport(const Vector3& position, const Quaternion& rotation);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::World;
  friend void RegisterPhysicsComponents();

  // The built body, after the world has settled pending changes; null when not in a world.
  physics_detail::BodyState* Ready() const;
  void SettingsChanged(bool rebuild);
  void RejectSetting(const char* setting, float value) const;
  // Checks and re-applies every setting after a content file has written the fields.
  void SettingsLoaded();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

  // Motion asked for while the body is not in a world; applied when it joins one.
  Vector3 pendingVelocity_;
  Vector3 pendingAngularVelocity_;
  std::unique_ptr<physics_detail::BodyState> state_;
};

}  // namespace engine
