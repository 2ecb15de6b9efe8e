/*
 * Keeps a Bullet world in line with a scene's components and steps it. Adding a component only
 * queues work; Flush settles it before the next step, sync or query. Step polls transforms for
 * outside changes, places the bodies, lets Bullet solve, writes poses back and then collects
 * contacts. Handlers run last, once busy_ is back to zero. States belong to their components,
 * while the world's lists hold plain pointers, so a state has to leave those lists before it is
 * freed.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BulletHandles.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

// The world's life, its registrations and the step. Body building, kinematic sweeps, contacts
// and queries have files of their own.

namespace engine::physics_detail {
namespace {

// Compares exactly, so even the smallest change counts as a move.
bool SamePose(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

// A root has depth 0 and its grandchild depth 2; FinishBodies sorts by this.
int Depth(const Transform* t) {
  int depth = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
  return depth;
}

// Decides which pairs Bullet looks at, from the flags, body key and layer packed into user index
// 3. A separate collider object carries its body's key, so it does not pair with its own body.
// Bullet caches pairs, so a changed index takes effect through RefreshProxy.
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

// Wakes the dynamic bodies in a box. Plain collision objects fail the upcast, and static and
// kinematic bodies are passed over.
class WakeCollector : public btBroadphaseAabbCallback {
 public:
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (btRigidBody* body = btRigidBody::upcast(object); body && !body->isStaticOrKinematicObject())
      body->activate(true);
    return true;
  }
};

}  // namespace

// Bullet keeps contact manifolds and pair algorithms in pools made up front, and takes more
// from the heap once a pool runs out. Its defaults (4,096 of each, 2.2 MiB a world) are sized for
// far busier worlds: the shipped levels peak at under a hundred touching pairs.
btDefaultCollisionConstructionInfo CollisionPoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

// Slot 2 with generation 5 becomes 0x200000005. The slot is widened before the shift, as shifting
// a 32-bit value by 32 is undefined. Zero is kept to mean no collider.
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
      configuration_(std::make_unique<btDefaultCollisionConfiguration>(CollisionPoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>()),
      bullet_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                        solver_.get(), configuration_.get())) {
  // Bullet keeps a plain pointer to the filter; the world owns it.
  bullet_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Static colliders only move when their transform does; the poll updates those.
  bullet_->setForceUpdateAllAabbs(false);
  // Gravity, matrix version and step length are remembered so that ApplyWorldSettings can tell
  // when one of them changes.
  gravity_ = Physics::gravity();
  bullet_->setGravity(ToBt(gravity_));
  layerVersion_ = Physics::layerMatrixVersion();
  dt_ = Time::fixedDeltaTime();
  if (Engine* engine = Engine::Current()) {
    profile_ = &engine->profile();
    bulletRow_ = profile_->RowFor("PhysicsSystem > Bullet step");
    deliveryRow_ = profile_->RowFor("PhysicsSystem > contacts and events");
  }
}

// With null lists nothing is reported as moved and no velocity is kept; components just lose their
// states.
World::~World() {
  ReleaseAll(nullptr, nullptr);
}

void World::ReleaseAll(std::vector<Collider*>* movedColliders,
                       std::vector<Rigidbody*>* movedBodies) {
  // All objects leave Bullet before any state is reset, because the states own the objects that
  // Bullet points to.
  for (BodyState* body : bodies_)
    if (body->inWorld) bullet_->removeRigidBody(body->body.get());
  for (ColliderState* collider : colliders_)
    if (collider->object) bullet_->removeCollisionObject(collider->object.get());
  std::vector<ColliderState*> colliders;
  colliders.swap(colliders_);
  std::vector<BodyState*> bodies;
  bodies.swap(bodies_);
  for (ColliderState* state : colliders) {
    // The owner is read first, since resetting its state_ frees the state itself.
    Collider* owner = state->owner;
    owner->state_.reset();
    if (movedColliders && owner->gameObject()->scene() != scene_) movedColliders->push_back(owner);
  }
  for (BodyState* state : bodies) {
    Rigidbody* owner = state->owner;
    if (movedBodies && owner->gameObject()->scene() != scene_ && state->body) {
      // The velocity must be saved before the state goes. Bullet works in radians, so 2 rad/s is
      // kept as about 114.6 degrees per second.
      owner->pendingVelocity_ = FromBt(state->body->getLinearVelocity());
      owner->pendingAngularVelocity_ = FromBt(state->body->getAngularVelocity()) * Mathf::Rad2Deg;
    }
    if (movedBodies && owner->gameObject()->scene() != scene_) movedBodies->push_back(owner);
    owner->state_.reset();
  }
  // These lists point to states that have just been freed.
  pendingColliders_.clear();
  pendingBodies_.clear();
  writeOrder_.clear();
  tracker_.Clear();
}

// ---------------------------------------------------------------------------------------------
// Registration

void World::Add(Collider& collider) {
  // Adding twice does nothing, so a component has to be removed from its old world first.
  if (collider.state_) return;
  auto state = std::make_unique<ColliderState>();
  state->owner = &collider;
  state->world = this;
  // The slot is the state's index in the list, which lets it be removed without a search.
  state->slot = colliders_.size();
  colliders_.push_back(state.get());
  collider.state_ = std::move(state);
  MarkPending(*collider.state_);
}

// Unregisters the collider and queues exits for what it touched. Handlers may run in the closing
// Drain, so it comes after the lists are mended and the state is freed.
void World::Remove(Collider& collider) {
  ColliderState* state = collider.state_.get();
  if (!state) return;
  if (state->pending) std::erase(pendingColliders_, state);
  Detach(*state, true);
  // The last entry fills the gap: removing A from [A, B, C] gives [C, B], with C's slot now 0.
  // Removing the last entry assigns it to itself, which does no harm.
  colliders_[state->slot] = colliders_.back();
  colliders_[state->slot]->slot = state->slot;
  colliders_.pop_back();
  std::unique_ptr<ColliderState> owned = std::move(collider.state_);
  tracker_.QueueExitsFor(Pack(collider.objectId()));
  owned.reset();
  Drain();
}

// Drops the collider without queuing exits or calling handlers. Unlike Remove it does not rebuild
// the body at once, but takes it out of the world and leaves the rebuild to a later Flush.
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
  tracker_.Forget(handle);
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
  // Cleared so that the MarkRebuild below does queue the body; it returns early when the flag is
  // set.
  body.needsRebuild = false;
  bodies_.push_back(state.get());
  writeOrderDirty_ = true;
  rigidbody.state_ = std::move(state);
  MarkRebuild(body);
  // Colliders below it may belong to it now.
  for (Collider* collider : rigidbody.gameObject()->GetComponentsInChildren<Collider>())
    if (collider->state_ && collider->state_->world == this) MarkPending(*collider->state_);
}

// The body's colliders are not removed with it. They lose their role and go back to pending, so
// that they can find another body further up or stand on their own.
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
  // writeOrder_ may still hold this body's pointer. The flag makes FinishBodies copy the list anew
  // before reading it, so it must be set before the next step.
  writeOrderDirty_ = true;
  rigidbody.state_.reset();
}

// Reuses freed keys first, which keeps the numbers small enough to share an int with the layer and
// flags.
int World::FreshKey() {
  if (freeKeys_.empty()) return nextKey_++;
  const int key = freeKeys_.back();
  freeKeys_.pop_back();
  return key;
}

// The flag keeps a collider from entering the list twice.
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

// Walks up from the collider's own object, so the nearest body wins. A body that is unregistered
// or belongs to another world is passed over and the search goes on above it.
BodyState* World::ResolveOwner(Collider& collider) const {
  for (Transform* t = collider.transform(); t; t = t->parent())
    for (const auto& component : t->gameObject()->components())
      if (auto* body = dynamic_cast<Rigidbody*>(component.get());
          body && body->state_ && body->state_->world == this)
        return body->state_.get();
  return nullptr;
}

// Takes the collider off its body and leaves it without a role. Remove asks for the rebuild at
// once because it frees the state right after; otherwise the rebuild can wait for Flush.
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

// Bullet must let go of the object before it is freed. A collider without an object of its own
// needs nothing here.
void World::DestroyOwnObject(ColliderState& state) {
  if (!state.object) return;
  bullet_->removeCollisionObject(state.object.get());
  state.object.reset();
}

// Stores what PollColliders compares against to notice a new parent, root or layer.
void World::RecordPollState(ColliderState& state) {
  Transform* t = state.owner->transform();
  state.parent = t->parent();
  state.root = t->root();
  state.layer = state.owner->gameObject()->layer();
}

// ---------------------------------------------------------------------------------------------
// The step

void World::Step(float dt) {
  // While busy_ is above zero, exits queued by removals are held back, so no handler runs in the
  // middle of the step.
  ++busy_;
  ApplyWorldSettings(dt);
  PollColliders(true);
  PollBodies();
  // Movers leave before Flush, so no work is done here for components that belong to another
  // world.
  MoveToOtherScenes();
  Flush();
  PrepareBodies(dt, true);
  {
    const FrameProfile::Scope timed(profile_, bulletRow_);
    // With zero substeps Bullet takes a single step of exactly dt, with no splitting or
    // interpolation of its own.
    bullet_->stepSimulation(dt, 0);
  }
  // Poses are written back before contacts are collected and events sent, so handlers see
  // transforms as they are after the step.
  FinishBodies();
  const FrameProfile::Scope timed(profile_, deliveryRow_);
  CollectContacts();
  --busy_;
  Drain();
}

void World::SyncTransforms() {
  // Brings Bullet up to date with the transforms without advancing time. Child colliders that
  // moved against their body are left for the next step.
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
    // Bodies that use gravity get the new value and are woken, since a sleeping body would not
    // start to move by itself.
    for (BodyState* body : bodies_)
      if (body->body && body->owner->useGravity()) {
        body->body->setGravity(ToBt(gravity));
        body->body->activate(true);
      }
  }
  if (dt != dt_) {
    dt_ = dt;
    // dt_ is already updated here, so damping is worked out again for the new step length.
    for (BodyState* body : bodies_)
      if (body->body) ApplyDamping(*body);
  }
  if (Physics::layerMatrixVersion() != layerVersion_) {
    layerVersion_ = Physics::layerMatrixVersion();
    btCollisionObjectArray& objects = bullet_->getCollisionObjectArray();
    // Bullet keeps the pairs it has already filtered, so the proxies are refreshed to put them
    // through the filter again.
    for (int i = 0; i < objects.size(); ++i) RefreshProxy(*objects[i]);
    // What rested on a surface it no longer meets must fall.
    for (BodyState* body : bodies_)
      if (body->inWorld && !body->kinematic) body->body->activate(true);
  }
}

void World::RefreshProxy(btCollisionObject& object) {
  if (object.getBroadphaseHandle()) bullet_->refreshBroadphaseProxy(&object);
}

// Compares each collider with its last recorded state and does the least work that covers the
// change: queue it again, refresh its layer, reshape it or move it. A collider in another scene is
// noted even when pending, so that it can leave this world.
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
    // A new parent or root may put the collider under a different body, so its owner has to be
    // looked up again.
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
    // The depth depends on the parent, so the write order has to be sorted again.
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

// All removals come before the additions, because Add ignores a component that still has a state.
// Bodies go first both times. Both callers hold busy_ above zero, so the exits queued here wait.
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
  // The centre is scaled, turned and then added: position x 10, scale 2 and centre x 1 give 12
  // without rotation.
  const Vector3 origin =
      state.position + state.rotation * Vector3::Scale(state.scale, state.owner->center());
  object.setWorldTransform(Pose(origin, state.rotation));
  // Forced box updates are turned off for the world, so the moved object's box is updated by hand.
  bullet_->updateSingleAabb(&object);
  object.getCollisionShape()->getAabb(object.getWorldTransform(), newMin, newMax);
  // Joins the two boxes: 0 to 1 and 5 to 6 become 0 to 6. This reaches bodies that lost their
  // support at the old place and those now touched at the new one.
  oldMin.setMin(newMin);
  oldMax.setMax(newMax);
  // Bodies resting on or against it must notice.
  WakeAround(oldMin, oldMax);
}

void World::WakeAround(const btVector3& min, const btVector3& max) {
  WakeCollector wake;
  broadphase_->aabbTest(min, max, wake);
}

// Followers are separate Bullet objects, which do not move with the body by themselves. Their pose
// is the body's Bullet pose times their stored offset, so this must run after the body is placed.
void World::PlaceFollowers(BodyState& body, bool updateAabbs) {
  const btTransform& pose = body.body->getWorldTransform();
  for (ColliderState* collider : body.colliders) {
    if (collider->role != Role::Follower || !collider->object) continue;
    collider->object->setWorldTransform(pose * collider->local);
    if (updateAabbs) bullet_->updateSingleAabb(collider->object.get());
  }
}

// Carries transforms and requested moves over to Bullet. Kinematic bodies follow their target;
// dynamic ones are placed only when something other than the simulation moved them. With forStep
// set, it also records the motion that contacts will report.
void World::PrepareBodies(float dt, bool forStep) {
  for (BodyState* state : bodies_) {
    BodyState& body = *state;
    if (!body.inWorld) continue;
    btRigidBody* rb = body.body.get();
    Transform* t = body.owner->transform();
    if (body.kinematic) {
      const Vector3 position = body.hasMovePosition ? body.movePosition : t->position();
      const Quaternion rotation = body.hasMoveRotation ? body.moveRotation : t->rotation();
      // Bullet's pose is that of the centre of mass. With the object at height 5 and the centre 1
      // above it, Bullet gets 6, and FinishBodies takes the offset off again.
      const btTransform target = Pose(position, rotation) * body.comLocal;
      if (forStep) {
        // sweptFrom changes only in a step, so a sync in between does not shorten the path swept
        // here. It is updated last because the sweep and the velocity both start from it. Moving
        // 0.1 in 0.02 seconds gives 5 units per second; an unchanged pose gives zero.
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
    // A pose that differs from the one last written back means other code moved the transform, and
    // the body jumps there. Requested moves of dynamic bodies wait for a step.
    const bool move = forStep && (body.hasMovePosition || body.hasMoveRotation);
    if (body.teleport || move || !(position == body.writtenPosition) ||
        !(rotation == body.writtenRotation)) {
      // Keeps the transform's own pose, not the move target, because the transform does not reach
      // the target until FinishBodies.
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
      // Read after the possible wake-up above, so a body placed just now counts as active. The
      // velocities are those before solving, from which relative velocity at contacts is worked
      // out.
      body.activeBefore = rb->isActive();
      body.stepOrigin = rb->getWorldTransform().getOrigin();
      body.stepVelocity = rb->getLinearVelocity();
      body.stepAngularVelocity = rb->getAngularVelocity();
    }
  }
}

void World::FinishBodies() {
  if (writeOrderDirty_) {
    // Sorted only after bodies were added, removed or given a new parent; the stable sort keeps
    // list order among equal depths.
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
      // Without a requested move the transform was itself the source of the pose, so there is
      // nothing to write.
      if (moved) {
        if (body.hasMovePosition) t->SetPosition(body.movePosition);
        if (body.hasMoveRotation) t->SetRotation(body.moveRotation);
        body.hasMovePosition = body.hasMoveRotation = false;
      }
      continue;
    }
    // A body asleep both before and after the step has not moved. One that fell asleep during it
    // is still written, so that its resting pose reaches the transform.
    if (!body.activeBefore && !rb->isActive() && !moved) continue;
    // Comes before the pose is read, so that any correction is included in what is written back.
    if (body.compoundShape &&
        body.owner->collisionDetectionMode() != CollisionDetectionMode::Discrete)
      ClampCompoundMotion(body);
    const btTransform pose = rb->getWorldTransform() * body.comLocal.inverse();
    t->SetPosition(FromBt(pose.getOrigin()));
    t->SetRotation(FromBt(pose.getRotation()));
    // Read back from the transform, since passing through a parent may round the values.
    // PrepareBodies compares exactly and would otherwise take the difference for an outside move.
    body.writtenPosition = t->position();
    body.writtenRotation = t->rotation();
    body.hasMovePosition = body.hasMoveRotation = false;
    // Bullet moved the body but not its followers, so they catch up here, boxes included.
    PlaceFollowers(body, true);
  }
}

}  // namespace engine::physics_detail
