/*
 * Casts convex shapes along a path with Bullet's convexSweepTest and uses the hits in two ways.
 * SweepKinematic collects all hits of each convex collider of a body between two poses and appends
 * them to sweepHits_, while ClampCompoundMotion looks for the nearest hit alone and sets the body
 * back to it. Both callbacks skip objects that carry the moving body's own key, so a body does not
 * run into its own parts.
 */
#include "platform/physics/BulletHandles.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

// Sweeps for bodies that move fast: a kinematic body's path from its last pose to its new one,
// and the continuous-mode clamp for compound bodies, which Bullet only gives convex ones.

namespace engine::physics_detail {
namespace {

// Every object a kinematic shape passes on its way from one pose to the next.
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCollector(int key, uint64_t self, std::vector<btVector3>* points,
                 std::vector<btVector3>* normals, std::vector<uint64_t>* others)
      : key_(key), self_(self), points_(points), normals_(normals), others_(others) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const int info = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex3();
    return !(info & kNoCollide) && KeyOf(info) != key_;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    // For a compound, Bullet passes the index of the child in m_triangleIndex, which HandleAt
    // needs to name the collider hit; -1 stands for no shape info.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const uint64_t other = HandleAt(result.m_hitCollisionObject, child);
    if (other != 0 && other != self_) {
      btVector3 normal = result.m_hitNormalLocal;
      // The stored normals are all in world space, so one given in the object's frame is rotated
      // first.
      if (!normalInWorldSpace)
        normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
      others_->push_back(other);
      points_->push_back(result.m_hitPointLocal);  // Bullet reports the world point here
      normals_->push_back(normal);
    }
    // The returned fraction limits the rest of the sweep. It is not lowered here, so a hit at 0.3
    // does not hide another at 0.6.
    return m_closestHitFraction;  // keep going: every hit counts
  }

 private:
  int key_;
  uint64_t self_;
  std::vector<btVector3>* points_;
  std::vector<btVector3>* normals_;
  std::vector<uint64_t>* others_;
};

// The motion clamp Bullet applies to convex bodies in continuous mode, for compound ones.
class ClampCollector : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  ClampCollector(int key, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), key_(key) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const int info = object->getUserIndex3();
    // Only something that can stop the body may clamp it, which leaves out triggers, as they have
    // no contact response.
    if ((info & kNoCollide) || KeyOf(info) == key_ || !object->hasContactResponse()) return false;
    return Physics::LayersCollide(info & kLayerBits, layer);
  }
  int layer = 0;

 private:
  int key_;
};

}  // namespace

void World::SweepKinematic(BodyState& body, const btTransform& from, const btTransform& to) {
  std::vector<btVector3> points, normals;
  std::vector<uint64_t> others;
  for (ColliderState* collider : body.colliders) {
    // The cast to btConvexShape below relies on this check.
    if (!collider->shape || !collider->shape->isConvex()) continue;
    if (collider->role != Role::Child && collider->role != Role::Follower) continue;
    const uint64_t self = Pack(collider->owner->objectId());
    others.clear();
    points.clear();
    normals.clear();
    SweepCollector sweep(body.key, self, &points, &normals, &others);
    // from and to are poses of the body frame; the collider's local pose turns them into poses of
    // its own shape.
    bullet_->convexSweepTest(static_cast<const btConvexShape*>(collider->shape.get()),
                             from * collider->local, to * collider->local, sweep);
    for (size_t i = 0; i < others.size(); ++i)
      sweepHits_.push_back({self, others[i], points[i], normals[i]});
  }
}

void World::ClampCompoundMotion(BodyState& body) {
  btRigidBody* rb = body.body.get();
  const btVector3 from = body.stepOrigin;
  const btVector3 to = rb->getWorldTransform().getOrigin();
  // Short moves are left to ordinary contacts. With a radius of 0.2, a move of 0.15 gives 0.0225
  // against 0.04 and returns.
  if ((to - from).length2() <= body.ccdRadius * body.ccdRadius) return;
  ClampCollector sweep(body.key, from, to);
  sweep.layer = body.layer;
  btSphereShape sphere(body.ccdRadius);
  btTransform start = rb->getWorldTransform();
  start.setOrigin(from);
  btTransform end = rb->getWorldTransform();
  bullet_->convexSweepTest(&sphere, start, end, sweep);
  if (!sweep.hasHit() || sweep.m_closestHitFraction >= 1.0f) return;
  btTransform clamped = rb->getWorldTransform();
  // A hit at fraction 0.25 on the way from x = 0 to x = 8 puts the body at x = 2. Rotation and
  // velocity stay as the step left them.
  clamped.setOrigin(from.lerp(to, sweep.m_closestHitFraction));
  rb->setWorldTransform(clamped);
  rb->setInterpolationWorldTransform(clamped);
}

}  // namespace engine::physics_detail
