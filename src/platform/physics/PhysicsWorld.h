#pragma once

// Internal to the physics layer: one Bullet world and the bookkeeping that ties it to the
// scene's colliders and bodies. Game code uses Collider, Rigidbody and Physics instead.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/FrameProfile.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Physics.h"

namespace engine {

class Collider;
class GameObject;
class PhysicsSystem;
class Rigidbody;
class Scene;
class Transform;

namespace physics_detail {

// How a collider is represented in Bullet.
enum class Role : uint8_t {
  None,      // waiting for the next flush, or no usable shape
  Static,    // its own static object
  Child,     // part of its body's shape
  Follower,  // a trigger of a body: its own object, placed from the body every step
};

struct BodyState;
class World;

struct ColliderState {
  Collider* owner = nullptr;
  World* world = nullptr;
  size_t slot = 0;  // index in World::colliders_
  BodyState* body = nullptr;
  Role role = Role::None;
  bool pending = false;  // its body is resolved at the next flush
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;       // Static and Follower
  btTransform local = btTransform::getIdentity();  // to the body frame (Child, Follower)

  // What the last poll saw.
  Transform* parent = nullptr;
  Transform* root = nullptr;
  int layer = 0;
  Vector3 scale;
  Vector3 position;  // Static: the object's world pose
  Quaternion rotation;
  Vector3 relPosition;  // Child and Follower: the pose relative to the body's object
  Quaternion relRotation;
};

struct BodyState {
  Rigidbody* owner = nullptr;
  World* world = nullptr;
  size_t slot = 0;  // index in World::bodies_
  int key = 0;      // world-local number carried by its Bullet objects
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> placeholder;  // a body without solid colliders
  std::vector<ColliderState*> colliders;
  btTransform comLocal = btTransform::getIdentity();  // body frame in the object's frame
  bool needsRebuild = true;
  bool inWorld = false;
  bool kinematic = false;  // as built
  bool solidless = false;
  bool compoundShape = false;
  bool teleport = true;
  bool activeBefore = false;
  float ccdRadius = 0.0f;

  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  Vector3 movePosition;
  Quaternion moveRotation;

  btTransform sweptFrom = btTransform::getIdentity();  // kinematic: the pose at the last step
  btVector3 stepOrigin{0, 0, 0};                       // dynamic: the origin as the step began
  btVector3 stepVelocity{0, 0, 0};
  btVector3 stepAngularVelocity{0, 0, 0};
  Vector3 writtenPosition;  // dynamic: the object's pose written after the last step
  Quaternion writtenRotation;

  Transform* parent = nullptr;
  int depth = 0;
  int layer = 0;
};

// One world per scene.
class World {
 public:
  World(PhysicsSystem& system, Scene& scene);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Scene& scene() const { return *scene_; }

  // Registration, from the components' enable and disable hooks. Removing a collider ends
  // its contacts: the survivors get their exit events before it goes.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  // For a collider destroyed without being disabled first: drops it without events and
  // without touching any other component.
  void Forget(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  // Drops every registration without events; hands back the components whose objects have
  // moved to another scene, so they can join that scene's world.
  void ReleaseAll(std::vector<Collider*>* movedColliders, std::vector<Rigidbody*>* movedBodies);

  // Settles pending registrations so every enabled collider and body is in Bullet.
  void Flush();
  void Step(float dt);
  // Pushes moved static and kinematic poses to Bullet without stepping.
  void SyncTransforms();

  void ShapeChanged(ColliderState& state);
  // Places the body at its object's pose now, without a sweep.
  void Teleport(BodyState& body);
  void BodySettingsChanged(BodyState& state, bool rebuild);
  float step() const { return dt_; }

  bool Raycast(const btVector3& from, const btVector3& direction, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers, std::vector<RaycastHit>* all, RaycastHit* nearest);
  void OverlapSphere(const btVector3& center, float radius, int layerMask,
                     QueryTriggerInteraction triggers, std::vector<Collider*>& out);

 private:
  // What a touch handed to the contact tracker came from: a manifold, or a sweep hit.
  struct TouchSource {
    const btPersistentManifold* manifold = nullptr;
    int sweep = -1;
  };
  struct SweepHit {
    uint64_t self = 0, other = 0;
    btVector3 point, normal;  // normal from the other toward self
  };

  // Registration helpers.
  void MarkPending(ColliderState& state);
  BodyState* ResolveOwner(Collider& collider) const;
  void Detach(ColliderState& state, bool rebuildNow);
  void BuildShape(ColliderState& state);
  void CreateStatic(ColliderState& state);
  void DestroyOwnObject(ColliderState& state);
  void MarkRebuild(BodyState& body);
  void RebuildBody(BodyState& body);
  void ApplyBodySettings(BodyState& body);
  void ApplyDamping(BodyState& body);
  void RecordRelativePose(ColliderState& state, const Vector3& bodyPosition,
                          const Quaternion& bodyRotation);
  void RecordPollState(ColliderState& state);
  int FreshKey();

  // Step helpers.
  void ApplyWorldSettings(float dt);
  void PollColliders(bool forStep);
  void PollBodies();
  void MoveToOtherScenes();
  void PrepareBodies(float dt, bool forStep);
  void FinishBodies();
  void SweepKinematic(BodyState& body, const btTransform& from, const btTransform& to);
  void ClampCompoundMotion(BodyState& body);
  void PlaceFollowers(BodyState& body, bool updateAabbs);
  void MoveStatic(ColliderState& state);
  void WakeAround(const btVector3& min, const btVector3& max);
  void RefreshProxy(btCollisionObject& object);
  void CollectContacts();
  void AddContacts(const ContactTracker::Touch& touch, ContactTracker::Event& event);
  void Drain();
  void Deliver(const ContactTracker::Event& event, bool toA);
  bool IsAwake(const Collider& collider) const;
  btVector3 VelocityAt(const Collider& collider, const btVector3& point) const;

  PhysicsSystem* system_;
  Scene* scene_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> bullet_;

  std::vector<ColliderState*> colliders_;
  std::vector<BodyState*> bodies_;
  std::vector<ColliderState*> pendingColliders_;
  std::vector<BodyState*> pendingBodies_;
  std::vector<BodyState*> writeOrder_;  // bodies by depth, parents first
  bool writeOrderDirty_ = true;
  std::vector<int> freeKeys_;
  int nextKey_ = 1;

  float dt_ = 0.0f;
  Vector3 gravity_;
  uint32_t layerVersion_ = 0;

  ContactTracker tracker_;
  std::vector<TouchSource> touchSources_;
  std::vector<SweepHit> sweepHits_;
  std::vector<ContactPoint> contactPoints_;
  int busy_ = 0;
  // The profile's rows for Bullet's own step and the delivery of events (parts of the
  // physics system's row), and the engine whose profile they are in.
  FrameProfile* profile_ = nullptr;
  size_t bulletRow_ = 0, deliveryRow_ = 0;
  std::vector<Collider*> movedColliders_;
  std::vector<Rigidbody*> movedBodies_;
};

// Collider handles as Bullet objects and shapes carry them.
uint64_t Pack(ObjectId id);
// The sizes of Bullet's up-front pools of contact manifolds and pair algorithms for one world.
btDefaultCollisionConstructionInfo CollisionPoolSizes();
ObjectId Unpack(uint64_t handle);
// The registered collider behind a handle, or null.
Collider* FindCollider(uint64_t handle);

}  // namespace physics_detail
}  // namespace engine
