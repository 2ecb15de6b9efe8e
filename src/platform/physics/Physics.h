#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

// The nearest (or one of the) colliders a ray met.
struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;  // the surface normal at the point, facing the ray's origin side
  float distance = 0.0f;

  Rigidbody* rigidbody() const;
  // The rigid body's transform when the collider belongs to one, else the collider's own.
  Transform* transform() const;
  GameObject* gameObject() const;
};

// Scene queries and world settings of the physics layer. Queries see every loaded scene (the
// active one and the one kept across loads) as of the last physics step: colliders added since
// are seen at once, transforms moved since are seen after the next step or SyncTransforms().
class Physics {
 public:
  static constexpr int kAllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Gravity of every world; (0, -9.81, 0) at start.
  static Vector3 gravity();
  static void SetGravity(const Vector3& gravity);

  // Layers 0-31; every pair collides at start.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static bool LayersCollide(int layerA, int layerB) {
    return !GetIgnoreLayerCollision(layerA, layerB);
  }

  // The nearest hit along the ray within maxDistance (infinity allowed) of a collider whose
  // object's layer is in layerMask (bit i = layer i). A zero direction hits nothing.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  static bool Raycast(const Vector3& origin, const Vector3& direction,
                      float maxDistance = kInfinity, int layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
      int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // Every collider touching or inside the sphere, in the order the colliders were created.
  static std::vector<Collider*> OverlapSphere(
      const Vector3& center, float radius, int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

  // Pushes moved transforms of static colliders and kinematic bodies to the worlds now, for
  // queries that must see this frame's poses.
  static void SyncTransforms();

  // Changes whenever the layer matrix does, also when a fresh engine brings back the default
  // one; worlds refilter their pairs when it moves.
  static uint32_t layerMatrixVersion();
};

}  // namespace engine
