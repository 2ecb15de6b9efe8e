#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace engine::physics_detail {
namespace {

// What a Bullet object's user index 3 carries.
constexpr int kLayerBits = 31;
constexpr int kHasBody = 1 << 5;
constexpr int kNoCollide = 1 << 6;
constexpr int kKeyShift = 8;

// Solid pairs this close count as touching, so resting contacts do not flicker.
constexpr float kContactOffset = 0.01f;
constexpr uint32_t kMaxContactsPerPair = 16;
constexpr float kFriction = 0.6f;
constexpr float kHullMargin = 0.01f;
// Rays longer than this are cut where they leave the world's bounds.
constexpr float kLongRay = 1000.0f;

int Info(int layer, int key, bool noCollide) {
  return (layer & kLayerBits) | (key != 0 ? kHasBody : 0) | (noCollide ? kNoCollide : 0) |
         (key << kKeyShift);
}
int KeyOf(int info) {
  return info >> kKeyShift;
}

void SetHandle(btCollisionShape& shape, ObjectId id) {
  shape.setUserIndex(static_cast<int>(id.slot));
  shape.setUserIndex2(static_cast<int>(id.generation));
}
void SetHandle(btCollisionObject& object, ObjectId id) {
  object.setUserIndex(static_cast<int>(id.slot));
  object.setUserIndex2(static_cast<int>(id.generation));
}
void ClearHandle(btCollisionShape& shape) {
  shape.setUserIndex(0);
  shape.setUserIndex2(0);
}

uint64_t HandleOfShape(const btCollisionShape* shape) {
  if (!shape) return 0;
  const auto slot = static_cast<uint32_t>(shape->getUserIndex());
  if (slot == 0 || slot == 0xffffffffu) return 0;
  return Pack({slot, static_cast<uint32_t>(shape->getUserIndex2())});
}

// The collider handle of one leaf of an object's shape (a child index for compounds).
uint64_t HandleAt(const btCollisionObject* object, int index) {
  const btCollisionShape* shape = object->getCollisionShape();
  if (shape && shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (index < 0 || index >= compound->getNumChildShapes()) return 0;
    shape = compound->getChildShape(index);
  }
  return HandleOfShape(shape);
}

Collider* RegisteredCollider(uint64_t handle) {
  Collider* collider = FindCollider(handle);
  return collider && collider->isActiveAndEnabled() ? collider : nullptr;
}

bool SamePose(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

btTransform Pose(const Vector3& position, const Quaternion& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

// Bullet damps as v *= (1 - d)^dt; this keeps a drag of "lose drag x dt of the velocity per step".
float DampingFor(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

int Depth(const Transform* t) {
  int depth = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
  return depth;
}

Vector3 Abs(const Vector3& v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const int a = static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex3();
    const int b = static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex3();
    if ((a | b) & kNoCollide) return false;
    if (!((a | b) & kHasBody)) return false;  // two static colliders never meet
    if (KeyOf(a) == KeyOf(b)) return false;   // parts of one body
    return Physics::LayersCollide(a & kLayerBits, b & kLayerBits);
  }
};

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
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const uint64_t other = HandleAt(result.m_hitCollisionObject, child);
    if (other != 0 && other != self_) {
      btVector3 normal = result.m_hitNormalLocal;
      if (!normalInWorldSpace)
        normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
      others_->push_back(other);
      points_->push_back(result.m_hitPointLocal);  // Bullet reports the world point here
      normals_->push_back(normal);
    }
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
    if ((info & kNoCollide) || KeyOf(info) == key_ || !object->hasContactResponse()) return false;
    return Physics::LayersCollide(info & kLayerBits, layer);
  }
  int layer = 0;

 private:
  int key_;
};

class WakeCollector : public btBroadphaseAabbCallback {
 public:
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (btRigidBody* body = btRigidBody::upcast(object); body && !body->isStaticOrKinematicObject())
      body->activate(true);
    return true;
  }
};

class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const btVector3& from, const btVector3& to, float length, int mask,
               QueryTriggerInteraction triggers, std::vector<RaycastHit>* all)
      : from_(from), to_(to), length_(length), mask_(mask), triggers_(triggers), all_(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return !(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex3() &
             kNoCollide);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = RegisteredCollider(HandleAt(result.m_collisionObject, child));
    if (!collider || !Accepts(*collider)) return m_closestHitFraction;
    btVector3 normal = result.m_hitNormalLocal;
    if (!normalInWorldSpace)
      normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
    RaycastHit hit;
    hit.collider = collider;
    hit.point = FromBt(from_.lerp(to_, result.m_hitFraction));
    hit.normal = FromBt(normal.normalized());
    hit.distance = result.m_hitFraction * length_;
    if (all_) {
      all_->push_back(hit);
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
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return !(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex3() &
             kNoCollide);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int,
                           int index0, const btCollisionObjectWrapper* w1, int,
                           int index1) override {
    if (point.getDistance() > 0.0f) return 0;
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

uint64_t Pack(ObjectId id) {
  return (uint64_t{id.slot} << 32) | id.generation;
}

ObjectId Unpack(uint64_t handle) {
  return {static_cast<uint32_t>(handle >> 32), static_cast<uint32_t>(handle & 0xffffffffu)};
}

Collider* FindCollider(uint64_t handle) {
  // Handles are only ever taken from colliders; the generation tells a reused slot apart.
  return handle == 0 ? nullptr : static_cast<Collider*>(Object::Find(Unpack(handle)));
}

// ---------------------------------------------------------------------------------------------
// Life of the world

World::World(PhysicsSystem& system, Scene& scene)
    : system_(&system),
      scene_(&scene),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>()),
      bullet_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                        solver_.get(), configuration_.get())) {
  bullet_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Static colliders only move when their transform does; the poll updates those.
  bullet_->setForceUpdateAllAabbs(false);
  gravity_ = Physics::gravity();
  bullet_->setGravity(ToBt(gravity_));
  layerVersion_ = Physics::layerMatrixVersion();
  dt_ = Time::fixedDeltaTime();
}

World::~World() {
  ReleaseAll(nullptr, nullptr);
}

void World::ReleaseAll(std::vector<Collider*>* movedColliders,
                       std::vector<Rigidbody*>* movedBodies) {
  for (BodyState* body : bodies_)
    if (body->inWorld) bullet_->removeRigidBody(body->body.get());
  for (ColliderState* collider : colliders_)
    if (collider->object) bullet_->removeCollisionObject(collider->object.get());
  std::vector<ColliderState*> colliders;
  colliders.swap(colliders_);
  std::vector<BodyState*> bodies;
  bodies.swap(bodies_);
  for (ColliderState* state : colliders) {
    Collider* owner = state->owner;
    owner->state_.reset();
    if (movedColliders && owner->gameObject()->scene() != scene_) movedColliders->push_back(owner);
  }
  for (BodyState* state : bodies) {
    Rigidbody* owner = state->owner;
    if (movedBodies && owner->gameObject()->scene() != scene_ && state->body) {
      owner->pendingVelocity_ = FromBt(state->body->getLinearVelocity());
      owner->pendingAngularVelocity_ = FromBt(state->body->getAngularVelocity()) * Mathf::Rad2Deg;
    }
    if (movedBodies && owner->gameObject()->scene() != scene_) movedBodies->push_back(owner);
    owner->state_.reset();
  }
  pendingColliders_.clear();
  pendingBodies_.clear();
  writeOrder_.clear();
  pairs_.clear();
  events_.clear();
}

// ---------------------------------------------------------------------------------------------
// Registration

void World::Add(Collider& collider) {
  if (collider.state_) return;
  auto state = std::make_unique<ColliderState>();
  state->owner = &collider;
  state->world = this;
  state->slot = colliders_.size();
  colliders_.push_back(state.get());
  collider.state_ = std::move(state);
  MarkPending(*collider.state_);
}

void World::Remove(Collider& collider) {
  ColliderState* state = collider.state_.get();
  if (!state) return;
  if (state->pending) std::erase(pendingColliders_, state);
  Detach(*state, true);
  colliders_[state->slot] = colliders_.back();
  colliders_[state->slot]->slot = state->slot;
  colliders_.pop_back();
  std::unique_ptr<ColliderState> owned = std::move(collider.state_);
  QueueExitsFor(Pack(collider.objectId()));
  owned.reset();
  Drain();
}

void World::Forget(Collider& collider) {
  ColliderState* state = collider.state_.get();
  if (!state) return;
  if (state->pending) std::erase(pendingColliders_, state);
  DestroyOwnObject(*state);
  if (BodyState* body = state->body) {
    std::erase(body->colliders, state);
    // Its shape may be part of the body's: take the body out until it is rebuilt.
    if (body->inWorld) {
      bullet_->removeRigidBody(body->body.get());
      body->inWorld = false;
    }
    MarkRebuild(*body);
  }
  colliders_[state->slot] = colliders_.back();
  colliders_[state->slot]->slot = state->slot;
  colliders_.pop_back();
  const uint64_t handle = Pack(collider.objectId());
  std::erase_if(pairs_, [handle](const Pair& p) { return p.a == handle || p.b == handle; });
  collider.state_.reset();
}

void World::Add(Rigidbody& rigidbody) {
  if (rigidbody.state_) return;
  auto state = std::make_unique<BodyState>();
  BodyState& body = *state;
  body.owner = &rigidbody;
  body.world = this;
  body.slot = bodies_.size();
  body.key = FreshKey();
  Transform* t = rigidbody.transform();
  body.parent = t->parent();
  body.depth = Depth(t);
  body.layer = rigidbody.gameObject()->layer();
  body.needsRebuild = false;
  bodies_.push_back(state.get());
  writeOrderDirty_ = true;
  rigidbody.state_ = std::move(state);
  MarkRebuild(body);
  // Colliders below it may belong to it now.
  for (Collider* collider : rigidbody.gameObject()->GetComponentsInChildren<Collider>())
    if (collider->state_ && collider->state_->world == this) MarkPending(*collider->state_);
}

void World::Remove(Rigidbody& rigidbody) {
  BodyState* body = rigidbody.state_.get();
  if (!body) return;
  std::erase(pendingBodies_, body);
  for (ColliderState* collider : body->colliders) {
    DestroyOwnObject(*collider);
    collider->body = nullptr;
    collider->role = Role::None;
    MarkPending(*collider);
  }
  body->colliders.clear();
  if (body->inWorld) bullet_->removeRigidBody(body->body.get());
  bodies_[body->slot] = bodies_.back();
  bodies_[body->slot]->slot = body->slot;
  bodies_.pop_back();
  freeKeys_.push_back(body->key);
  writeOrderDirty_ = true;
  rigidbody.state_.reset();
}

int World::FreshKey() {
  if (freeKeys_.empty()) return nextKey_++;
  const int key = freeKeys_.back();
  freeKeys_.pop_back();
  return key;
}

void World::MarkPending(ColliderState& state) {
  if (state.pending) return;
  state.pending = true;
  pendingColliders_.push_back(&state);
}

void World::MarkRebuild(BodyState& body) {
  if (body.needsRebuild) return;
  body.needsRebuild = true;
  pendingBodies_.push_back(&body);
}

BodyState* World::ResolveOwner(Collider& collider) const {
  for (Transform* t = collider.transform(); t; t = t->parent())
    for (const auto& component : t->gameObject()->components())
      if (auto* body = dynamic_cast<Rigidbody*>(component.get());
          body && body->state_ && body->state_->world == this)
        return body->state_.get();
  return nullptr;
}

void World::Detach(ColliderState& state, bool rebuildNow) {
  DestroyOwnObject(state);
  if (BodyState* body = state.body) {
    std::erase(body->colliders, &state);
    state.body = nullptr;
    // The body must stop using this shape before the shape can go.
    if (rebuildNow)
      RebuildBody(*body);
    else
      MarkRebuild(*body);
  }
  state.role = Role::None;
}

void World::DestroyOwnObject(ColliderState& state) {
  if (!state.object) return;
  bullet_->removeCollisionObject(state.object.get());
  state.object.reset();
}

void World::BuildShape(ColliderState& state) {
  Transform* t = state.owner->transform();
  state.scale = t->lossyScale();
  state.shape = state.owner->BuildShape(Abs(state.scale));
  if (state.shape) {
    SetHandle(*state.shape, state.owner->objectId());
    if (state.shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE)
      state.shape->setMargin(kHullMargin);
  }
}

void World::RecordPollState(ColliderState& state) {
  Transform* t = state.owner->transform();
  state.parent = t->parent();
  state.root = t->root();
  state.layer = state.owner->gameObject()->layer();
}

void World::CreateStatic(ColliderState& state) {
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
  const Vector3 origin =
      state.position + state.rotation * Vector3::Scale(state.scale, collider.center());
  object->setWorldTransform(Pose(origin, state.rotation));
  object->setActivationState(ISLAND_SLEEPING);
  object->setFriction(kFriction);
  SetHandle(*object, collider.objectId());
  object->setUserIndex3(Info(collider.gameObject()->layer(), 0, false));
  bullet_->addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                              btBroadphaseProxy::AllFilter);
  state.object = std::move(object);
  state.role = Role::Static;
}

void World::Flush() {
  if (pendingColliders_.empty() && pendingBodies_.empty()) return;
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
      state->role = Role::Child;
      MarkRebuild(*owner);
    } else {
      CreateStatic(*state);
    }
    RecordPollState(*state);
  }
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
      if (!state.body) CreateStatic(state);
      break;
    case Role::Child:
    case Role::Follower:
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
  state.relPosition = inverse * (centre - bodyPosition);
  state.relRotation = (inverse * rotation).normalized();
}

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
    velocity = ToBt(rigidbody.pendingVelocity_);
    angular = ToBt(rigidbody.pendingAngularVelocity_ * Mathf::Deg2Rad);
  }
  for (ColliderState* collider : body.colliders) DestroyOwnObject(*collider);

  const Vector3 bodyPosition = t->position();
  const Quaternion bodyRotation = t->rotation();
  std::vector<ColliderState*> solids;
  for (ColliderState* collider : body.colliders) {
    RecordRelativePose(*collider, bodyPosition, bodyRotation);
    collider->role = collider->owner->isTrigger() ? Role::Follower : Role::Child;
    if (collider->role == Role::Child && collider->shape) solids.push_back(collider);
  }
  auto relative = [](const ColliderState& c) { return Pose(c.relPosition, c.relRotation); };

  // The body frame: a lone collider's own frame, else the volume-weighted centre.
  btTransform comLocal = btTransform::getIdentity();
  if (solids.size() == 1) {
    comLocal = relative(*solids[0]);
  } else if (solids.size() > 1) {
    btVector3 sum(0, 0, 0);
    btScalar weight = 0;
    for (ColliderState* collider : solids) {
      btVector3 min, max;
      collider->shape->getAabb(btTransform::getIdentity(), min, max);
      const btVector3 extent = max - min;
      const btScalar volume = std::max(extent.x() * extent.y() * extent.z(), btScalar(1e-9));
      sum += ToBt(collider->relPosition) * volume;
      weight += volume;
    }
    comLocal.setOrigin(sum / weight);
  }
  const btTransform toBody = comLocal.inverse();

  btCollisionShape* shape = nullptr;
  body.compound.reset();
  body.compoundShape = false;
  body.solidless = false;
  if (solids.size() == 1) {
    solids[0]->local = btTransform::getIdentity();
    shape = solids[0]->shape.get();
  } else if (solids.size() > 1) {
    body.compound = std::make_unique<btCompoundShape>(solids.size() > 8);
    ClearHandle(*body.compound);
    for (ColliderState* collider : solids) {
      collider->local = toBody * relative(*collider);
      body.compound->addChildShape(collider->local, collider->shape.get());
    }
    shape = body.compound.get();
    body.compoundShape = true;
  } else {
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

  const btTransform pose = Pose(bodyPosition, bodyRotation) * comLocal;
  if (!existed) {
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
  body.sweptFrom = pose;
  ApplyBodySettings(body);
  if (!body.kinematic) {
    // A body made dynamic starts at rest; otherwise it keeps its motion.
    if (existed && wasKinematic) velocity = angular = btVector3(0, 0, 0);
    rb->setLinearVelocity(velocity);
    rb->setAngularVelocity(angular);
    if (!existed || wasKinematic) rb->activate(true);
  } else {
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
  }
  body.writtenPosition = bodyPosition;
  body.writtenRotation = bodyRotation;
  body.teleport = false;

  rb->setUserIndex3(Info(body.layer, body.key, body.solidless));
  bullet_->addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  body.inWorld = true;

  for (ColliderState* collider : body.colliders) {
    if (collider->role != Role::Follower || !collider->shape) continue;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider->shape.get());
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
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
    if (body.solidless)
      btSphereShape(0.5f).calculateLocalInertia(settings.mass(), inertia);
    else
      rb->getCollisionShape()->calculateLocalInertia(settings.mass(), inertia);
    rb->setCollisionFlags(flags);
    rb->setMassProps(settings.mass(), inertia);
    if (body.kinematic || rb->getActivationState() == DISABLE_DEACTIVATION) {
      rb->forceActivationState(ACTIVE_TAG);
      rb->setDeactivationTime(0);
    }
  }
  rb->updateInertiaTensor();
  rb->setDamping(DampingFor(settings.drag(), dt_), DampingFor(settings.angularDrag(), dt_));
  if (settings.useGravity()) {
    rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(ToBt(gravity_));
  } else {
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(btVector3(0, 0, 0));
  }
  const RigidbodyConstraints c = settings.constraints();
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
    body.ccdRadius = std::max(0.9f * std::min({half.x(), half.y(), half.z()}), 0.005f);
  }
  const bool continuous = !kinematic && !body.solidless && !body.compoundShape &&
                          settings.collisionDetectionMode() != CollisionDetectionMode::Discrete;
  rb->setCcdMotionThreshold(continuous ? body.ccdRadius : 0.0f);
  rb->setCcdSweptSphereRadius(continuous ? body.ccdRadius : 0.0f);
  rb->setSleepingThresholds(0.1f, 0.1f);
  body.kinematic = kinematic;
}

void World::Teleport(BodyState& body) {
  Transform* t = body.owner->transform();
  const btTransform pose = Pose(t->position(), t->rotation()) * body.comLocal;
  btRigidBody* rb = body.body.get();
  rb->setWorldTransform(pose);
  rb->setInterpolationWorldTransform(pose);
  body.sweptFrom = pose;
  body.writtenPosition = t->position();
  body.writtenRotation = t->rotation();
  if (!body.kinematic) rb->activate(true);
  PlaceFollowers(body, true);
  bullet_->updateSingleAabb(rb);
}

void World::BodySettingsChanged(BodyState& body, bool rebuild) {
  if (!body.body) return;  // the first build reads the settings
  if (rebuild)
    RebuildBody(body);
  else
    ApplyBodySettings(body);
}

// ---------------------------------------------------------------------------------------------
// The step

void World::Step(float dt) {
  ++busy_;
  ApplyWorldSettings(dt);
  PollColliders(true);
  PollBodies();
  MoveToOtherScenes();
  Flush();
  PrepareBodies(dt, true);
  bullet_->stepSimulation(dt, 0);
  FinishBodies();
  CollectContacts();
  --busy_;
  Drain();
}

void World::SyncTransforms() {
  ++busy_;
  PollColliders(false);
  PollBodies();
  MoveToOtherScenes();
  Flush();
  PrepareBodies(dt_, false);
  --busy_;
  Drain();
}

void World::ApplyWorldSettings(float dt) {
  const Vector3 gravity = Physics::gravity();
  if (!(gravity == gravity_)) {
    gravity_ = gravity;
    bullet_->setGravity(ToBt(gravity));
    for (BodyState* body : bodies_)
      if (body->body && body->owner->useGravity()) {
        body->body->setGravity(ToBt(gravity));
        body->body->activate(true);
      }
  }
  if (dt != dt_) {
    dt_ = dt;
    for (BodyState* body : bodies_)
      if (body->body)
        body->body->setDamping(DampingFor(body->owner->drag(), dt),
                               DampingFor(body->owner->angularDrag(), dt));
  }
  if (Physics::layerMatrixVersion() != layerVersion_) {
    layerVersion_ = Physics::layerMatrixVersion();
    btCollisionObjectArray& objects = bullet_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) RefreshProxy(*objects[i]);
    // What rested on a surface it no longer meets must fall.
    for (BodyState* body : bodies_)
      if (body->inWorld && !body->kinematic) body->body->activate(true);
  }
}

void World::RefreshProxy(btCollisionObject& object) {
  if (object.getBroadphaseHandle()) bullet_->refreshBroadphaseProxy(&object);
}

void World::PollColliders(bool forStep) {
  for (size_t i = 0; i < colliders_.size(); ++i) {
    ColliderState& state = *colliders_[i];
    GameObject* object = state.owner->gameObject();
    Transform* t = object->transform();
    if (object->scene() != scene_) {
      movedColliders_.push_back(state.owner);
      continue;
    }
    if (state.pending) continue;
    if (t->parent() != state.parent || t->root() != state.root) {
      MarkPending(state);
      continue;
    }
    if (const int layer = object->layer(); layer != state.layer) {
      state.layer = layer;
      if (state.object) {
        state.object->setUserIndex3(Info(layer, state.body ? state.body->key : 0, false));
        RefreshProxy(*state.object);
      }
    }
    if (!(t->lossyScale() == state.scale)) {
      ShapeChanged(state);
      continue;
    }
    if (state.role == Role::Static) {
      if (!(t->position() == state.position) || !(t->rotation() == state.rotation))
        MoveStatic(state);
    } else if (forStep && state.body && object != state.body->owner->gameObject() &&
               !state.body->needsRebuild) {
      // A collider on a child object that moved against its body reshapes the body.
      const Vector3 oldPosition = state.relPosition;
      const Quaternion oldRotation = state.relRotation;
      Transform* bodyTransform = state.body->owner->transform();
      RecordRelativePose(state, bodyTransform->position(), bodyTransform->rotation());
      if ((state.relPosition - oldPosition).sqrMagnitude() > 1e-10f ||
          Quaternion::Angle(state.relRotation, oldRotation) > 0.01f)
        MarkRebuild(*state.body);
    }
  }
}

void World::PollBodies() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyState& body = *bodies_[i];
    GameObject* object = body.owner->gameObject();
    Transform* t = object->transform();
    if (object->scene() != scene_) {
      movedBodies_.push_back(body.owner);
      continue;
    }
    if (t->parent() != body.parent) {
      body.parent = t->parent();
      body.depth = Depth(t);
      writeOrderDirty_ = true;
    }
    if (const int layer = object->layer(); layer != body.layer) {
      body.layer = layer;
      if (body.inWorld) {
        body.body->setUserIndex3(Info(layer, body.key, body.solidless));
        RefreshProxy(*body.body);
      }
    }
  }
}

void World::MoveToOtherScenes() {
  if (movedColliders_.empty() && movedBodies_.empty()) return;
  std::vector<Rigidbody*> bodies;
  bodies.swap(movedBodies_);
  std::vector<Collider*> colliders;
  colliders.swap(movedColliders_);
  for (Rigidbody* body : bodies) {
    // The motion goes along to the other world.
    body->pendingVelocity_ = body->velocity();
    body->pendingAngularVelocity_ = body->angularVelocity();
    Remove(*body);
  }
  for (Collider* collider : colliders) Remove(*collider);
  for (Rigidbody* body : bodies) system_->WorldFor(*body->gameObject()->scene()).Add(*body);
  for (Collider* collider : colliders)
    system_->WorldFor(*collider->gameObject()->scene()).Add(*collider);
}

void World::MoveStatic(ColliderState& state) {
  Transform* t = state.owner->transform();
  state.position = t->position();
  state.rotation = t->rotation();
  btCollisionObject& object = *state.object;
  btVector3 oldMin, oldMax, newMin, newMax;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), oldMin, oldMax);
  const Vector3 origin =
      state.position + state.rotation * Vector3::Scale(state.scale, state.owner->center());
  object.setWorldTransform(Pose(origin, state.rotation));
  bullet_->updateSingleAabb(&object);
  object.getCollisionShape()->getAabb(object.getWorldTransform(), newMin, newMax);
  oldMin.setMin(newMin);
  oldMax.setMax(newMax);
  // Bodies resting on or against it must notice.
  WakeAround(oldMin, oldMax);
}

void World::WakeAround(const btVector3& min, const btVector3& max) {
  WakeCollector wake;
  broadphase_->aabbTest(min, max, wake);
}

void World::PlaceFollowers(BodyState& body, bool updateAabbs) {
  const btTransform& pose = body.body->getWorldTransform();
  for (ColliderState* collider : body.colliders) {
    if (collider->role != Role::Follower || !collider->object) continue;
    collider->object->setWorldTransform(pose * collider->local);
    if (updateAabbs) bullet_->updateSingleAabb(collider->object.get());
  }
}

void World::PrepareBodies(float dt, bool forStep) {
  for (BodyState* state : bodies_) {
    BodyState& body = *state;
    if (!body.inWorld) continue;
    btRigidBody* rb = body.body.get();
    Transform* t = body.owner->transform();
    if (body.kinematic) {
      const Vector3 position = body.hasMovePosition ? body.movePosition : t->position();
      const Quaternion rotation = body.hasMoveRotation ? body.moveRotation : t->rotation();
      const btTransform target = Pose(position, rotation) * body.comLocal;
      if (forStep) {
        if (!SamePose(target, body.sweptFrom)) SweepKinematic(body, body.sweptFrom, target);
        btTransformUtil::calculateVelocity(body.sweptFrom, target, dt, body.stepVelocity,
                                           body.stepAngularVelocity);
        body.sweptFrom = target;
      }
      if (!SamePose(target, rb->getWorldTransform())) {
        rb->setWorldTransform(target);
        PlaceFollowers(body, !forStep);
        if (!forStep) bullet_->updateSingleAabb(rb);
      }
      continue;
    }
    Vector3 position = t->position();
    Quaternion rotation = t->rotation();
    const bool move = forStep && (body.hasMovePosition || body.hasMoveRotation);
    if (body.teleport || move || !(position == body.writtenPosition) ||
        !(rotation == body.writtenRotation)) {
      body.writtenPosition = position;
      body.writtenRotation = rotation;
      if (move && body.hasMovePosition) position = body.movePosition;
      if (move && body.hasMoveRotation) rotation = body.moveRotation;
      const btTransform pose = Pose(position, rotation) * body.comLocal;
      rb->setWorldTransform(pose);
      rb->setInterpolationWorldTransform(pose);
      rb->activate(true);
      body.teleport = false;
      PlaceFollowers(body, !forStep);
      if (!forStep) bullet_->updateSingleAabb(rb);
    }
    if (forStep) {
      body.activeBefore = rb->isActive();
      body.stepOrigin = rb->getWorldTransform().getOrigin();
      body.stepVelocity = rb->getLinearVelocity();
      body.stepAngularVelocity = rb->getAngularVelocity();
    }
  }
}

void World::FinishBodies() {
  if (writeOrderDirty_) {
    writeOrder_ = bodies_;
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const BodyState* a, const BodyState* b) { return a->depth < b->depth; });
    writeOrderDirty_ = false;
  }
  // Parents first, so a child body's written pose stays what it was written as.
  for (BodyState* state : writeOrder_) {
    BodyState& body = *state;
    if (!body.inWorld) continue;
    btRigidBody* rb = body.body.get();
    Transform* t = body.owner->transform();
    const bool moved = body.hasMovePosition || body.hasMoveRotation;
    if (body.kinematic) {
      if (moved) {
        if (body.hasMovePosition) t->SetPosition(body.movePosition);
        if (body.hasMoveRotation) t->SetRotation(body.moveRotation);
        body.hasMovePosition = body.hasMoveRotation = false;
      }
      continue;
    }
    if (!body.activeBefore && !rb->isActive() && !moved) continue;
    if (body.compoundShape &&
        body.owner->collisionDetectionMode() != CollisionDetectionMode::Discrete)
      ClampCompoundMotion(body);
    const btTransform pose = rb->getWorldTransform() * body.comLocal.inverse();
    t->SetPosition(FromBt(pose.getOrigin()));
    t->SetRotation(FromBt(pose.getRotation()));
    body.writtenPosition = t->position();
    body.writtenRotation = t->rotation();
    body.hasMovePosition = body.hasMoveRotation = false;
    PlaceFollowers(body, true);
  }
}

void World::ClampCompoundMotion(BodyState& body) {
  btRigidBody* rb = body.body.get();
  const btVector3 from = body.stepOrigin;
  const btVector3 to = rb->getWorldTransform().getOrigin();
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
  clamped.setOrigin(from.lerp(to, sweep.m_closestHitFraction));
  rb->setWorldTransform(clamped);
  rb->setInterpolationWorldTransform(clamped);
}

void World::SweepKinematic(BodyState& body, const btTransform& from, const btTransform& to) {
  std::vector<btVector3> points, normals;
  std::vector<uint64_t> others;
  for (ColliderState* collider : body.colliders) {
    if (!collider->shape || !collider->shape->isConvex()) continue;
    if (collider->role != Role::Child && collider->role != Role::Follower) continue;
    const uint64_t self = Pack(collider->owner->objectId());
    others.clear();
    points.clear();
    normals.clear();
    SweepCollector sweep(body.key, self, &points, &normals, &others);
    bullet_->convexSweepTest(static_cast<const btConvexShape*>(collider->shape.get()),
                             from * collider->local, to * collider->local, sweep);
    for (size_t i = 0; i < others.size(); ++i)
      sweepHits_.push_back({self, others[i], points[i], normals[i]});
  }
}

// ---------------------------------------------------------------------------------------------
// Contacts and events

bool World::IsAwake(const Collider& collider) const {
  const BodyState* body = collider.state_ ? collider.state_->body : nullptr;
  return body && body->inWorld && (body->kinematic || body->activeBefore || body->body->isActive());
}

btVector3 World::VelocityAt(const Collider& collider, const btVector3& point) const {
  const BodyState* body = collider.state_ ? collider.state_->body : nullptr;
  if (!body || !body->inWorld) return {0, 0, 0};
  const btVector3 arm = point - body->body->getCenterOfMassPosition();
  return body->stepVelocity + body->stepAngularVelocity.cross(arm);
}

void World::CollectContacts() {
  touches_.clear();
  newPairs_.clear();
  contacts_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    const float limit =
        o0->hasContactResponse() && o1->hasContactResponse() ? kContactOffset : 0.0f;
    int first = -1;
    for (int j = 0; j < count && first < 0; ++j)
      if (manifold->getContactPoint(j).getDistance() <= limit) first = j;
    if (first < 0) continue;
    const btManifoldPoint& point = manifold->getContactPoint(first);
    const uint64_t h0 = HandleAt(o0, point.m_index0);
    const uint64_t h1 = HandleAt(o1, point.m_index1);
    if (h0 == 0 || h1 == 0 || h0 == h1) continue;
    const auto order = static_cast<uint32_t>(touches_.size());
    touches_.push_back(h0 < h1 ? Touch{h0, h1, manifold, -1, false, order}
                               : Touch{h1, h0, manifold, -1, true, order});
  }
  for (size_t s = 0; s < sweepHits_.size(); ++s) {
    const SweepHit& hit = sweepHits_[s];
    if (hit.self == hit.other) continue;
    const bool selfFirst = hit.self < hit.other;
    touches_.push_back({selfFirst ? hit.self : hit.other, selfFirst ? hit.other : hit.self, nullptr,
                        static_cast<int>(s), !selfFirst, static_cast<uint32_t>(touches_.size())});
  }
  std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
    if (x.a != y.a) return x.a < y.a;
    return x.b != y.b ? x.b < y.b : x.order < y.order;
  });

  auto before = [](const Pair& p, uint64_t a, uint64_t b) { return p.a != a ? p.a < a : p.b < b; };
  auto exitOf = [](const Pair& p) {
    Event e;
    e.a = p.a;
    e.b = p.b;
    e.phase = Phase::Exit;
    e.trigger = p.trigger;
    return e;
  };
  size_t old = 0;
  for (size_t i = 0; i < touches_.size();) {
    size_t end = i + 1;
    while (end < touches_.size() && touches_[end].a == touches_[i].a &&
           touches_[end].b == touches_[i].b)
      ++end;
    const uint64_t a = touches_[i].a, b = touches_[i].b;
    Collider* ca = FindCollider(a);
    Collider* cb = FindCollider(b);
    if (ca && cb && ca->state_ && cb->state_ &&
        Physics::LayersCollide(ca->gameObject()->layer(), cb->gameObject()->layer())) {
      const Pair pair{a, b, ca->isTrigger() || cb->isTrigger()};
      newPairs_.push_back(pair);
      while (old < pairs_.size() && before(pairs_[old], a, b))
        events_.push_back(exitOf(pairs_[old++]));
      Phase phase = Phase::Enter;
      if (old < pairs_.size() && pairs_[old].a == a && pairs_[old].b == b) {
        if (pairs_[old].trigger == pair.trigger)
          phase = Phase::Stay;
        else
          events_.push_back(exitOf(pairs_[old]));
        ++old;
      }
      // Pairs at rest stay touching without a stay event each step.
      if (phase == Phase::Enter || IsAwake(*ca) || IsAwake(*cb)) {
        Event event;
        event.a = a;
        event.b = b;
        event.phase = phase;
        event.trigger = pair.trigger;
        if (!pair.trigger) {
          event.contactOffset = static_cast<uint32_t>(contacts_.size());
          for (size_t k = i; k < end; ++k) AddContacts(touches_[k], event);
          // The other side sees the same points with the normals turned round.
          for (uint32_t k = 0; k < event.contactCount; ++k) {
            ContactPoint mirrored = contacts_[event.contactOffset + k];
            mirrored.normal = -mirrored.normal;
            contacts_.push_back(mirrored);
          }
          if (event.contactCount > 0) {
            const btVector3 at = ToBt(contacts_[event.contactOffset].point);
            event.relativeVelocity = FromBt(VelocityAt(*cb, at) - VelocityAt(*ca, at));
          }
        }
        events_.push_back(event);
      }
    }
    i = end;
  }
  while (old < pairs_.size()) events_.push_back(exitOf(pairs_[old++]));
  pairs_.swap(newPairs_);
  sweepHits_.clear();
}

void World::AddContacts(const Touch& touch, Event& event) {
  if (touch.manifold) {
    const btPersistentManifold& manifold = *touch.manifold;
    const float limit =
        manifold.getBody0()->hasContactResponse() && manifold.getBody1()->hasContactResponse()
            ? kContactOffset
            : 0.0f;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
      if (event.contactCount >= kMaxContactsPerPair) return;
      const btManifoldPoint& point = manifold.getContactPoint(j);
      if (point.getDistance() > limit) continue;
      // Bullet's normal points from body 1 toward body 0.
      const btVector3 normal = touch.flip ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
      ContactPoint contact;
      contact.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      contact.normal = FromBt(normal);
      contact.separation = point.getDistance();
      contacts_.push_back(contact);
      ++event.contactCount;
      event.impulse += FromBt(normal * point.getAppliedImpulse());
    }
    return;
  }
  if (event.contactCount >= kMaxContactsPerPair) return;
  const SweepHit& hit = sweepHits_[static_cast<size_t>(touch.sweep)];
  // A sweep normal points from the other toward self; self is b when flipped.
  ContactPoint contact;
  contact.point = FromBt(hit.point);
  contact.normal = FromBt(touch.flip ? -hit.normal : hit.normal);
  contacts_.push_back(contact);
  ++event.contactCount;
}

void World::QueueExitsFor(uint64_t handle) {
  const size_t firstOpen = draining_ ? drainIndex_ + 1 : 0;
  for (size_t i = 0; i < pairs_.size();) {
    const Pair pair = pairs_[i];
    if (pair.a != handle && pair.b != handle) {
      ++i;
      continue;
    }
    pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(i));
    // Undelivered news about this pair is void; an enter nobody saw needs no exit.
    bool enterVoided = false;
    if (draining_ && drainIndex_ < events_.size()) {
      Event& current = events_[drainIndex_];
      // An enter being sent to a now: b, the survivor, has not heard it yet and never will.
      if (current.a == pair.a && current.b == pair.b && current.phase == Phase::Enter &&
          pair.a == handle && !deliveringB_) {
        current.sides &= static_cast<uint8_t>(~2u);
        enterVoided = true;
      }
    }
    for (size_t k = firstOpen; k < events_.size(); ++k) {
      Event& event = events_[k];
      if (event.a != pair.a || event.b != pair.b || event.cancelled) continue;
      if (event.phase == Phase::Exit) continue;
      if (event.phase == Phase::Enter) enterVoided = true;
      event.cancelled = true;
    }
    if (enterVoided) continue;
    Event exit;
    exit.a = pair.a;
    exit.b = pair.b;
    exit.phase = Phase::Exit;
    exit.trigger = pair.trigger;
    exit.sides = pair.a == handle ? 2 : 1;  // only the survivor hears of it
    events_.push_back(exit);
  }
}

void World::Drain() {
  if (busy_ > 0 || draining_) return;
  draining_ = true;
  for (drainIndex_ = 0; drainIndex_ < events_.size(); ++drainIndex_) {
    const Event first = events_[drainIndex_];
    if (first.cancelled) continue;
    deliveringB_ = false;
    if (first.sides & 1) Deliver(first, true);
    // Read again: the first delivery may have voided the second.
    const Event second = events_[drainIndex_];
    deliveringB_ = true;
    if (second.sides & 2) Deliver(second, false);
  }
  events_.clear();
  drainIndex_ = 0;
  draining_ = false;
}

void World::Deliver(const Event& event, bool toA) {
  if (event.cancelled) return;
  Collider* self = FindCollider(toA ? event.a : event.b);
  Collider* other = FindCollider(toA ? event.b : event.a);
  if (!self || !other || !self->state_ || !self->isActiveAndEnabled()) return;
  const bool exit = event.phase == Phase::Exit;
  auto otherGone = [&] { return !exit && (!other->state_ || !other->isActiveAndEnabled()); };
  if (otherGone()) return;

  Collision collision;
  if (!event.trigger) {
    collision.collider = other;
    collision.thisCollider = self;
    collision.relativeVelocity = toA ? event.relativeVelocity : -event.relativeVelocity;
    collision.impulse = toA ? event.impulse : -event.impulse;
    if (event.contactCount > 0)
      collision.contacts = std::span<const ContactPoint>(
          contacts_.data() + event.contactOffset + (toA ? 0 : event.contactCount),
          event.contactCount);
  }
  auto send = [&](GameObject& receiver) {
    // Handlers may add components: read the list afresh each time.
    for (size_t i = 0; i < receiver.components().size(); ++i) {
      Component* component = receiver.components()[i].get();
      if (component->destroying() || !component->isActiveAndEnabled()) continue;
      if (otherGone()) return;
      if (event.trigger) {
        switch (event.phase) {
          case Phase::Enter:
            component->OnTriggerEnter(*other);
            break;
          case Phase::Stay:
            component->OnTriggerStay(*other);
            break;
          case Phase::Exit:
            component->OnTriggerExit(*other);
            break;
        }
      } else {
        switch (event.phase) {
          case Phase::Enter:
            component->OnCollisionEnter(collision);
            break;
          case Phase::Stay:
            component->OnCollisionStay(collision);
            break;
          case Phase::Exit:
            component->OnCollisionExit(collision);
            break;
        }
      }
    }
  };
  GameObject* own = self->gameObject();
  GameObject* bodyObject = self->state_->body ? self->state_->body->owner->gameObject() : nullptr;
  send(*own);
  if (bodyObject && bodyObject != own && self->state_ && self->isActiveAndEnabled())
    send(*bodyObject);
}

// ---------------------------------------------------------------------------------------------
// Queries

bool World::Raycast(const btVector3& from, const btVector3& direction, float maxDistance,
                    int layerMask, QueryTriggerInteraction triggers, std::vector<RaycastHit>* all,
                    RaycastHit* nearest) {
  Flush();
  float length = maxDistance;
  if (!(length <= kLongRay)) {
    // Cut the ray where it leaves the world's bounds, so its fractions keep their precision.
    btVector3 min, max;
    broadphase_->getBroadphaseAabb(min, max);
    min -= btVector3(1, 1, 1);
    max += btVector3(1, 1, 1);
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
      const float d = direction[axis];
      if (std::fabs(d) < 1e-12f) {
        if (from[axis] < min[axis] || from[axis] > max[axis]) return false;
        continue;
      }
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
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
  OverlapCollector overlap(&probe);
  bullet_->contactTest(&probe, overlap);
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
