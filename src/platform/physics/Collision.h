#pragma once

#include <span>

#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;           // from the other collider toward this one
  float separation = 0.0f;  // negative while the two overlap
};

// What a contact event tells the receiving side about the collider it touched. The contact
// points are valid during the call only; copy them to keep them.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Collider* thisCollider = nullptr;  // the receiving side's collider
  // Velocity of the other collider relative to this one at the contact, as the step began.
  Vector3 relativeVelocity;
  // Total impulse the solver applied to this side in the step.
  Vector3 impulse;
  std::span<const ContactPoint> contacts;

  Rigidbody* rigidbody() const;
  GameObject* gameObject() const;
  // The other rigid body's transform when there is one, else the other collider's.
  Transform* transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine
