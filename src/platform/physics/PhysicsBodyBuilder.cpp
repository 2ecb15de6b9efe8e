/*
 * Builds the Bullet objects behind colliders and rigid bodies and replaces them when something
 * changes. Flush handles the queued colliders first, giving each a new shape and an owner, and
 * then rebuilds the bodies concerned; RebuildBody joins the solid colliders into one shape and
 * adds triggers as separate objects under the body's key. Poses chain: the object's pose times
 * comLocal is the Bullet body's pose, and that times a collider's local is the collider's pose.
 * Bullet holds plain pointers to shapes, so a shape must outlive the objects using it, which
 * explains much of the order of steps.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BulletHandles.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

// Turning colliders and bodies into Bullet shapes and objects: static colliders, a body's
// compound of solid colliders with its triggers following it, and the body's settings.

namespace engine::physics_detail {
namespace {

constexpr float kFriction = 0.6f;
constexpr float kHullMargin = 0.01f;

// Bullet damps as v *= (1 - d)^dt; this keeps a drag of "lose drag x dt of the velocity per step".
float DampingFor(float drag, float dt) {
  // The early return also keeps 1 / dt below from dividing by zero.
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  // Drag 2 at dt 0.02 gives keep = 0.96 and a damping of 1 - 0.96^50, about 0.87; Bullet's (1 -
  // 0.87)^0.02 is then 0.96 again. From drag 50 on, keep is 0 and the body stops within one step.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

Vector3 Abs(const Vector3& v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

void World::BuildShape(ColliderState& state) {
  Transform* t = state.owner->transform();
  state.scale = t->lossyScale();
  // The shape gets the size without signs, as a mirrored object has a negative scale. The signed
  // scale is kept because it decides on which side the centre lies. The result may be null, which
  // callers have to check.
  state.shape = state.owner->BuildShape(Abs(state.scale));
  if (state.shape) {
    SetHandle(*state.shape, state.owner->objectId());
    if (state.shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE)
      state.shape->setMargin(kHullMargin);
  }
}

void World::CreateStatic(ColliderState& state) {
  // Without a shape the role stays None, so Static means that an object is in the world.
  state.role = Role::None;
  if (!state.shape) return;
  Collider& collider = *state.owner;
  Transform* t = collider.transform();
  state.position = t->position();
  state.rotation = t->rotation();
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(state.shape.get());
  object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                            (collider.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  // The centre is in the collider's unscaled units. At position (5, 0, 0), unrotated, with scale 2
  // and centre (0, 1, 0), the origin is (5, 2, 0).
  const Vector3 origin =
      state.position + state.rotation * Vector3::Scale(state.scale, collider.center());
  object->setWorldTransform(Pose(origin, state.rotation));
  // Bullet skips a pair when neither object is active, so a sleeping body resting on this object
  // costs no contact work.
  object->setActivationState(ISLAND_SLEEPING);
  object->setFriction(kFriction);
  SetHandle(*object, collider.objectId());
  // Key 0 takes the place of a body's key, as this object belongs to no body.
  object->setUserIndex3(Info(collider.gameObject()->layer(), 0, false));
  bullet_->addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                              btBroadphaseProxy::AllFilter);
  state.object = std::move(object);
  state.role = Role::Static;
}

void World::Flush() {
  if (pendingColliders_.empty() && pendingBodies_.empty()) return;
  // The queue is emptied by the swap, so a collider queued during the loop goes into a fresh list
  // and does not upset the iteration.
  std::vector<ColliderState*> colliders;
  colliders.swap(pendingColliders_);
  // Bodies may still use the old shapes until they are rebuilt below.
  std::vector<std::unique_ptr<btCollisionShape>> retired;
  for (ColliderState* state : colliders) {
    state->pending = false;
    BodyState* owner = ResolveOwner(*state->owner);
    Detach(*state, false);
    retired.push_back(std::move(state->shape));
    BuildShape(*state);
    if (owner) {
      state->body = owner;
      owner->colliders.push_back(state);
      // Provisional: RebuildBody turns it into Follower if the collider is a trigger.
      state->role = Role::Child;
      MarkRebuild(*owner);
    } else {
      CreateStatic(*state);
    }
    RecordPollState(*state);
  }
  // Bodies wait until all colliders are done, so one that gained five colliders is rebuilt once.
  // RebuildBody clears needsRebuild, which makes a repeated entry harmless.
  std::vector<BodyState*> bodies;
  bodies.swap(pendingBodies_);
  for (BodyState* body : bodies)
    if (body->needsRebuild) RebuildBody(*body);
}

void World::ShapeChanged(ColliderState& state) {
  if (state.pending) return;  // the flush builds it afresh
  std::unique_ptr<btCollisionShape> old = std::move(state.shape);
  BuildShape(state);
  switch (state.role) {
    case Role::None:
    case Role::Static:
      DestroyOwnObject(state);
      // A collider with a body takes part through that body and gets no static object beside it.
      if (!state.body) CreateStatic(state);
      break;
    case Role::Child:
    case Role::Follower:
      // A new shape can move the centre of the body and change its inertia, so replacing the shape
      // alone is not enough.
      RebuildBody(*state.body);
      break;
  }
  // `old` goes only now that nothing refers to it.
}

void World::RecordRelativePose(ColliderState& state, const Vector3& bodyPosition,
                               const Quaternion& bodyRotation) {
  Transform* t = state.owner->transform();
  if (state.body && t == state.body->owner->transform()) {
    // On the body's own object: exact, so the body frame is the object's frame.
    state.relPosition = Vector3::Scale(t->lossyScale(), state.owner->center());
    state.relRotation = Quaternion::identity();
    return;
  }
  const Quaternion rotation = t->rotation();
  const Vector3 centre =
      t->position() + rotation * Vector3::Scale(t->lossyScale(), state.owner->center());
  const Quaternion inverse = Quaternion::Inverse(bodyRotation);
  // The collider's centre in the body's frame, in world units: with the body at (10, 0, 0) turned
  // by 180 degrees about y, a centre at (12, 0, 0) becomes (-2, 0, 0).
  state.relPosition = inverse * (centre - bodyPosition);
  state.relRotation = (inverse * rotation).normalized();
}

// Takes the body out of the world, puts it together again and adds it back. An existing
// btRigidBody is reused, so its motion and sleep state can carry over.
void World::RebuildBody(BodyState& body) {
  Rigidbody& rigidbody = *body.owner;
  Transform* t = rigidbody.transform();
  btRigidBody* rb = body.body.get();
  const bool existed = rb != nullptr;
  const bool wasKinematic = body.kinematic;
  btVector3 velocity(0, 0, 0), angular(0, 0, 0);
  if (existed) {
    velocity = rb->getLinearVelocity();
    angular = rb->getAngularVelocity();
    if (body.inWorld) {
      bullet_->removeRigidBody(rb);
      body.inWorld = false;
    }
  } else {
    // Before the first build the velocities wait in the Rigidbody, the angular one in degrees per
    // second where Bullet wants radians.
    velocity = ToBt(rigidbody.pendingVelocity_);
    angular = ToBt(rigidbody.pendingAngularVelocity_ * Mathf::Deg2Rad);
  }
  for (ColliderState* collider : body.colliders) DestroyOwnObject(*collider);

  const Vector3 bodyPosition = t->position();
  const Quaternion bodyRotation = t->rotation();
  std::vector<ColliderState*> solids;
  for (ColliderState* collider : body.colliders) {
    RecordRelativePose(*collider, bodyPosition, bodyRotation);
    // Triggers stay out of the body's shape, because contact response is switched off for a whole
    // object and not for one child.
    collider->role = collider->owner->isTrigger() ? Role::Follower : Role::Child;
    if (collider->role == Role::Child && collider->shape) solids.push_back(collider);
  }
  auto relative = [](const ColliderState& c) { return Pose(c.relPosition, c.relRotation); };

  // The body frame: a lone collider's own frame, else the volume-weighted centre.
  btTransform comLocal = btTransform::getIdentity();
  // A single solid is used without a compound, which leaves the body open to Bullet's own
  // continuous mode.
  if (solids.size() == 1) {
    comLocal = relative(*solids[0]);
  } else if (solids.size() > 1) {
    btVector3 sum(0, 0, 0);
    btScalar weight = 0;
    for (ColliderState* collider : solids) {
      btVector3 min, max;
      collider->shape->getAabb(btTransform::getIdentity(), min, max);
      const btVector3 extent = max - min;
      // The volume is that of the bounding box. Volume 1 at x = 0 and volume 3 at x = 4 put the
      // centre at 12 / 4 = 3. The lower bound keeps flat shapes from adding up to a weight of
      // zero.
      const btScalar volume = std::max(extent.x() * extent.y() * extent.z(), btScalar(1e-9));
      sum += ToBt(collider->relPosition) * volume;
      weight += volume;
    }
    comLocal.setOrigin(sum / weight);
  }
  const btTransform toBody = comLocal.inverse();

  btCollisionShape* shape = nullptr;
  // The old compound can go because the body is out of the world; nothing may use the body's shape
  // from here until setCollisionShape below.
  body.compound.reset();
  body.compoundShape = false;
  body.solidless = false;
  if (solids.size() == 1) {
    solids[0]->local = btTransform::getIdentity();
    shape = solids[0]->shape.get();
  } else if (solids.size() > 1) {
    // The argument turns on Bullet's tree over the children, here from nine upwards; fewer are
    // tested one by one.
    body.compound = std::make_unique<btCompoundShape>(solids.size() > 8);
    ClearHandle(*body.compound);
    for (ColliderState* collider : solids) {
      // With the centre at x = 3, solids at x = 0 and x = 4 get the local positions -3 and 1.
      collider->local = toBody * relative(*collider);
      body.compound->addChildShape(collider->local, collider->shape.get());
    }
    shape = body.compound.get();
    body.compoundShape = true;
  } else {
    // A Bullet body needs a shape even when it has no solid collider. solidless marks it, so that
    // the size of the placeholder affects neither inertia nor sweeps.
    if (!body.placeholder) {
      body.placeholder = std::make_unique<btSphereShape>(0.05f);
      ClearHandle(*body.placeholder);
    }
    shape = body.placeholder.get();
    body.solidless = true;
  }
  for (ColliderState* collider : body.colliders)
    if (collider->role == Role::Follower) collider->local = toBody * relative(*collider);
  body.comLocal = comLocal;

  // Bullet takes the origin of a body as its centre of mass, so its pose differs from the object's
  // by comLocal.
  const btTransform pose = Pose(bodyPosition, bodyRotation) * comLocal;
  if (!existed) {
    // Zero inertia will do here, as ApplyBodySettings sets the real mass properties before the
    // body enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr, shape,
                                                  btVector3(0, 0, 0));
    info.m_friction = kFriction;
    body.body = std::make_unique<btRigidBody>(info);
    rb = body.body.get();
    SetHandle(*rb, rigidbody.objectId());
  } else {
    rb->setCollisionShape(shape);
  }
  rb->setWorldTransform(pose);
  rb->setInterpolationWorldTransform(pose);
  // The start of the swept path moves along, so a shifted centre does not look like motion.
  body.sweptFrom = pose;
  // This updates body.kinematic, which the branch below reads; the old value was saved in
  // wasKinematic beforehand.
  ApplyBodySettings(body);
  if (!body.kinematic) {
    // A body made dynamic starts at rest; otherwise it keeps its motion.
    if (existed && wasKinematic) velocity = angular = btVector3(0, 0, 0);
    rb->setLinearVelocity(velocity);
    rb->setAngularVelocity(angular);
    // A dynamic body that was asleep is not woken by a mere rebuild.
    if (!existed || wasKinematic) rb->activate(true);
  } else {
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
  }
  body.writtenPosition = bodyPosition;
  body.writtenRotation = bodyRotation;
  body.teleport = false;

  // Set before the body is added, so filters and queries in the world find its layer and key in
  // place.
  rb->setUserIndex3(Info(body.layer, body.key, body.solidless));
  bullet_->addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  body.inWorld = true;

  // Followers are placed from the body's final pose. They share its key, by which filters skip the
  // body's own parts, but keep the layer of their own object.
  for (ColliderState* collider : body.colliders) {
    if (collider->role != Role::Follower || !collider->shape) continue;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider->shape.get());
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A trigger has to stay active, or Bullet would skip its pairs with static objects, which are
    // marked sleeping.
    object->forceActivationState(DISABLE_DEACTIVATION);
    object->setWorldTransform(pose * collider->local);
    SetHandle(*object, collider->owner->objectId());
    object->setUserIndex3(Info(collider->owner->gameObject()->layer(), body.key, false));
    bullet_->addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
    collider->object = std::move(object);
  }
  body.needsRebuild = false;
}

void World::ApplyBodySettings(BodyState& body) {
  const Rigidbody& settings = *body.owner;
  btRigidBody* rb = body.body.get();
  const bool kinematic = settings.isKinematic();
  const int flags = rb->getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) {
    rb->setMassProps(0, btVector3(0, 0, 0));
    // setMassProps(0) marks the body static; a kinematic body must stay in the moving list.
    rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    // The placeholder would turn far too easily: at mass 10 a sphere of radius 0.5 has an inertia
    // of 1, the placeholder's radius of 0.05 just 0.01.
    if (body.solidless)
      btSphereShape(0.5f).calculateLocalInertia(settings.mass(), inertia);
    else
      rb->getCollisionShape()->calculateLocalInertia(settings.mass(), inertia);
    rb->setCollisionFlags(flags);
    rb->setMassProps(settings.mass(), inertia);
    // Leaving the kinematic state needs the forced call, since setActivationState does not change
    // DISABLE_DEACTIVATION. The timer restarts so that the body does not fall asleep at once.
    if (body.kinematic || rb->getActivationState() == DISABLE_DEACTIVATION) {
      rb->forceActivationState(ACTIVE_TAG);
      rb->setDeactivationTime(0);
    }
  }
  rb->updateInertiaTensor();
  ApplyDamping(body);
  if (settings.useGravity()) {
    rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(ToBt(gravity_));
  } else {
    // Bullet hands its world gravity to a dynamic body on adding it unless this flag is set, so
    // zero gravity alone would not last through a rebuild.
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(btVector3(0, 0, 0));
  }
  const RigidbodyConstraints c = settings.constraints();
  // A factor of 0 cancels motion on that axis and 1 leaves it free.
  auto free = [c](RigidbodyConstraints flag) {
    return HasConstraint(c, flag) ? btScalar(0) : btScalar(1);
  };
  rb->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                free(RigidbodyConstraints::FreezePositionY),
                                free(RigidbodyConstraints::FreezePositionZ)));
  rb->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                 free(RigidbodyConstraints::FreezeRotationY),
                                 free(RigidbodyConstraints::FreezeRotationZ)));

  body.ccdRadius = 0.0f;
  if (!body.solidless) {
    btVector3 min, max;
    rb->getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 half = (max - min) * 0.5f;
    // Half extents of 0.5, 1 and 2 give a radius of 0.45, a sphere just inside the thinnest side.
    // Compounds get one as well, because ClampCompoundMotion uses it.
    body.ccdRadius = std::max(0.9f * std::min({half.x(), half.y(), half.z()}), 0.005f);
  }
  // Compounds are left out since Bullet's clamp works on convex shapes alone; a threshold of 0
  // turns it off.
  const bool continuous = !kinematic && !body.solidless && !body.compoundShape &&
                          settings.collisionDetectionMode() != CollisionDetectionMode::Discrete;
  rb->setCcdMotionThreshold(continuous ? body.ccdRadius : 0.0f);
  rb->setCcdSweptSphereRadius(continuous ? body.ccdRadius : 0.0f);
  rb->setSleepingThresholds(0.1f, 0.1f);
  // Stored last, because the activation check above still needs the previous value.
  body.kinematic = kinematic;
}

void World::ApplyDamping(BodyState& body) {
  // The converted damping holds for the current dt_ only and has to be applied again when the step
  // length changes.
  body.body->setDamping(DampingFor(body.owner->drag(), dt_),
                        DampingFor(body.owner->angularDrag(), dt_));
}

void World::Teleport(BodyState& body) {
  Transform* t = body.owner->transform();
  const btTransform pose = Pose(t->position(), t->rotation()) * body.comLocal;
  btRigidBody* rb = body.body.get();
  rb->setWorldTransform(pose);
  rb->setInterpolationWorldTransform(pose);
  // The jump must not count as a path that the body swept.
  body.sweptFrom = pose;
  body.writtenPosition = t->position();
  body.writtenRotation = t->rotation();
  if (!body.kinematic) rb->activate(true);
  PlaceFollowers(body, true);
  // Brings the broadphase box up to date at once, so a query before the next step finds the body
  // at its new place.
  bullet_->updateSingleAabb(rb);
}

void World::BodySettingsChanged(BodyState& body, bool rebuild) {
  if (!body.body) return;  // the first build reads the settings
  // RebuildBody applies the settings as well, so one of the two calls is enough.
  if (rebuild)
    RebuildBody(body);
  else
    ApplyBodySettings(body);
}

}  // namespace engine::physics_detail
