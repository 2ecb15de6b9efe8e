/*
 * Answers ray casts and sphere overlaps by giving Bullet a collector that turns its raw results
 * into colliders. Both queries call Flush first, so waiting registrations and rebuilds are in
 * place before Bullet looks. Bullet's objects and child indices are mapped to handles and then to
 * registered colliders, and layer and trigger rules are applied to those colliders rather than in
 * the broadphase.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletHandles.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

// Ray casts and sphere overlaps against the world as of its last step.

namespace engine::physics_detail {
namespace {

// Rays longer than this are cut where they leave the world's bounds.
constexpr float kLongRay = 1000.0f;

// Collects either the nearest hit or, when given a list, each accepted hit. Bullet goes on with
// the fraction that addSingleResult returns, so a rejected collider returns the current one and
// does not hide what lies behind it.
class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const btVector3& from, const btVector3& to, float length, int mask,
               QueryTriggerInteraction triggers, std::vector<RaycastHit>* all)
      : from_(from), to_(to), length_(length), mask_(mask), triggers_(triggers), all_(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return TakesPart(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = RegisteredCollider(HandleAt(result.m_collisionObject, child));
    if (!collider || !Accepts(*collider)) return m_closestHitFraction;
    // Shapes may report the normal in their own space; the object's rotation then turns it into
    // world space.
    btVector3 normal = result.m_hitNormalLocal;
    if (!normalInWorldSpace)
      normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
    RaycastHit hit;
    hit.collider = collider;
    hit.point = FromBt(from_.lerp(to_, result.m_hitFraction));
    hit.normal = FromBt(normal.normalized());
    // The fraction runs from 0 to 1 over the ray: 0.25 of a ray of length 20 is a distance of 5.
    // This holds for a direction of unit length.
    hit.distance = result.m_hitFraction * length_;
    if (all_) {
      all_->push_back(hit);
      // Setting the object makes hasHit() true. The closest fraction is left alone, so the ray
      // keeps its full length and farther hits are still reported.
      m_collisionObject = result.m_collisionObject;
      return m_closestHitFraction;
    }
    if (result.m_hitFraction <= m_closestHitFraction) {
      nearest = hit;
      m_closestHitFraction = result.m_hitFraction;
      m_collisionObject = result.m_collisionObject;
    }
    return m_closestHitFraction;
  }

  RaycastHit nearest;

 private:
  bool Accepts(const Collider& collider) const {
    if (triggers_ == QueryTriggerInteraction::Ignore && collider.isTrigger()) return false;
    // Layer 3 passes with mask 8, as 8 >> 3 is 1. The unsigned cast keeps sign bits out of the
    // shift, and a mask of -1 accepts all layers.
    return ((static_cast<unsigned>(mask_) >> collider.gameObject()->layer()) & 1u) != 0;
  }
  btVector3 from_, to_;
  float length_;
  int mask_;
  QueryTriggerInteraction triggers_;
  std::vector<RaycastHit>* all_;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
 public:
  explicit OverlapCollector(const btCollisionObject* probe) : probe_(probe) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return TakesPart(proxy); }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int,
                           int index0, const btCollisionObjectWrapper* w1, int,
                           int index1) override {
    // A positive distance means the surfaces are still apart.
    if (point.getDistance() > 0.0f) return 0;
    // Bullet may put the probe on either side, so the side decides which wrapper and which index
    // belong to the collider.
    const bool probeFirst = w0->getCollisionObject() == probe_;
    const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
    uint64_t handle = HandleOfShape(other->getCollisionShape());
    if (handle == 0) handle = HandleAt(other->getCollisionObject(), probeFirst ? index1 : index0);
    if (handle != 0) found.push_back(handle);
    return 0;
  }
  std::vector<uint64_t> found;

 private:
  const btCollisionObject* probe_;
};

}  // namespace

// Hits go to the list in the order Bullet reports them, not sorted by distance. The nearest hit is
// tracked only when no list is given.
bool World::Raycast(const btVector3& from, const btVector3& direction, float maxDistance,
                    int layerMask, QueryTriggerInteraction triggers, std::vector<RaycastHit>* all,
                    RaycastHit* nearest) {
  Flush();
  float length = maxDistance;
  // Written as a negation so that NaN takes this branch as well as infinity; a NaN length then
  // fails the positive length test below.
  if (!(length <= kLongRay)) {
    // Cut the ray where it leaves the world's bounds, so its fractions keep their precision.
    btVector3 min, max;
    broadphase_->getBroadphaseAabb(min, max);
    min -= btVector3(1, 1, 1);
    max += btVector3(1, 1, 1);
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
      const float d = direction[axis];
      // A ray parallel to these two planes does not leave through them: it misses if it starts
      // outside them, and otherwise this axis sets no limit.
      if (std::fabs(d) < 1e-12f) {
        if (from[axis] < min[axis] || from[axis] > max[axis]) return false;
        continue;
      }
      // Distance to the plane the ray leaves by: from 0 toward 51 at a slope of 0.5 it is 102. The
      // smallest over the axes wins, and a value of zero or less means the bounds lie behind the
      // start.
      const float t = ((d > 0 ? max[axis] : min[axis]) - from[axis]) / d;
      exit = std::min(exit, t);
    }
    if (!(exit > 0.0f)) return false;
    length = std::min(length, exit);
  }
  if (!(length > 0.0f)) return false;
  const btVector3 to = from + direction * length;
  RayCollector ray(from, to, length, layerMask, triggers, all);
  bullet_->rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  if (nearest) *nearest = ray.nearest;
  return true;
}

void World::OverlapSphere(const btVector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
  Flush();
  // A zero or negative radius becomes a tiny sphere, so the query still works as a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
  OverlapCollector overlap(&probe);
  bullet_->contactTest(&probe, overlap);
  // One collider can report several contact points. Sorting brings equal handles together for
  // unique, and also puts the results in handle order.
  std::sort(overlap.found.begin(), overlap.found.end());
  overlap.found.erase(std::unique(overlap.found.begin(), overlap.found.end()), overlap.found.end());
  for (uint64_t handle : overlap.found) {
    Collider* collider = RegisteredCollider(handle);
    if (!collider || !collider->state_) continue;
    if (triggers == QueryTriggerInteraction::Ignore && collider->isTrigger()) continue;
    if (!((static_cast<unsigned>(layerMask) >> collider->gameObject()->layer()) & 1u)) continue;
    out.push_back(collider);
  }
}

}  // namespace engine::physics_detail
