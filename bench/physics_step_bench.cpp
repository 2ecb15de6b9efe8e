// One physics step of a pile of 200 dynamic bodies (boxes and ragdoll-sized capsules) on a floor
// with 50 trigger volumes, through the engine layer (sync, step, contact collection, events) and
// through a bare Bullet world holding the same bodies with the same settings. Both start from
// the same pile and run the same number of steps; the argument is the number of untimed steps
// first (0: the pile is collapsing, 500: most of it has settled).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float kStep = 0.02f;
// A fixed count, because the cost of a step changes as the pile settles: both sides must average
// over the same 300 steps, 6 simulated seconds.
constexpr int kTimedSteps = 300;
constexpr float kBoxSize = 0.5f;
constexpr float kCapsuleRadius = 0.12f;
constexpr float kCapsuleHeight = 0.7f;  // caps included
constexpr Vector3 kTriggerSize{1, 1, 1};

struct PileBody {
  bool capsule;
  Vector3 position;
  Quaternion rotation;
};

struct Layout {
  std::vector<PileBody> bodies;
  std::vector<Vector3> triggers;
};

// Uses no random numbers, so both benchmarks build an identical pile on every run.
Layout MakeLayout() {
  Layout layout;
  // Eight layers of a 5 x 5 grid, boxes and capsules lying crosswise, a little jittered.
  for (int i = 0; i < 200; ++i) {
    // For example i = 67 is layer 2, cell 17: x = 0, z = 0.7 + 0.03 = 0.73, y = 0.4 + 1.4 = 1.8, a
    // capsule with yaw 2479 % 90 = 49 degrees.
    const int layer = i / 25, cell = i % 25;
    const float x =
        (static_cast<float>(cell % 5) - 2.0f) * 0.7f + 0.05f * static_cast<float>(layer % 2);
    const float z =
        (static_cast<float>(cell / 5) - 2.0f) * 0.7f + 0.03f * static_cast<float>(i % 3);
    const float y = 0.4f + static_cast<float>(layer) * 0.7f;
    // A layer has 25 cells, an odd number, so the alternation flips from one layer to the next and
    // each capsule starts above or below a box.
    const bool capsule = i % 2 == 1;
    const float yaw = static_cast<float>((i * 37) % 90);
    layout.bodies.push_back(
        {capsule, {x, y, z}, Quaternion::Euler(0, yaw, capsule ? 90.0f : 0.0f)});
  }
  // Fifty triggers on rings through the pile and around it.
  for (int i = 0; i < 50; ++i) {
    const float angle = static_cast<float>(i) * 2.0f * engine::Mathf::PI / 50.0f;
    // Radii run from 0.5 to 4.5 while body centres stay within about 1.5 of the axis, so the inner
    // rings cut the pile and the outer ones stand clear of it at the start.
    const float radius = 0.5f + static_cast<float>(i % 5);
    layout.triggers.push_back({std::cos(angle) * radius, 0.5f + static_cast<float>(i % 4) * 0.8f,
                               std::sin(angle) * radius});
  }
  return layout;
}

// Counts what it hears, so every event reaches a real handler.
class EventCounter : public engine::Behaviour {
  ENGINE_COMPONENT(EventCounter)
  int64_t heard = 0;
  void OnCollisionEnter(const engine::Collision&) override { ++heard; }
  void OnCollisionStay(const engine::Collision&) override { ++heard; }
  void OnCollisionExit(const engine::Collision&) override { ++heard; }
  void OnTriggerEnter(engine::Collider&) override { ++heard; }
  void OnTriggerStay(engine::Collider&) override { ++heard; }
  void OnTriggerExit(engine::Collider&) override { ++heard; }
};

void BM_EngineStep(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const Layout layout = MakeLayout();
  auto app = std::make_unique<engine::Engine>();
  engine::PhysicsSystem* physics = app->AddSystem(std::make_unique<engine::PhysicsSystem>());

  engine::GameObject* floor = engine::GameObject::Create("floor");
  // The floor is 1 thick, so centring it at -0.5 puts its top at y = 0. The lowest boxes start
  // with their undersides at 0.4 - 0.25 = 0.15.
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
  std::vector<EventCounter*> counters;
  for (const PileBody& item : layout.bodies) {
    engine::GameObject* object = engine::GameObject::Create(item.capsule ? "limb" : "crate");
    object->transform()->SetPosition(item.position);
    object->transform()->SetRotation(item.rotation);
    if (item.capsule) {
      auto* capsule = object->AddComponent<engine::CapsuleCollider>();
      capsule->SetRadius(kCapsuleRadius);
      capsule->SetHeight(kCapsuleHeight);
    } else {
      object->AddComponent<engine::BoxCollider>()->SetSize({kBoxSize, kBoxSize, kBoxSize});
    }
    object->AddComponent<engine::Rigidbody>();
    // The floor and the zones get no counter, so the event figure covers only what reaches the 200
    // bodies.
    counters.push_back(object->AddComponent<EventCounter>());
  }
  for (const Vector3& position : layout.triggers) {
    engine::GameObject* object = engine::GameObject::Create("zone");
    object->transform()->SetPosition(position);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(kTriggerSize);
    box->SetIsTrigger(true);
  }

  // At least one step is always run untimed: an argument of 0 gives 1, and 500 gives 500. The
  // first step over freshly added bodies is therefore never in the figure.
  const int warmup = std::max(1, static_cast<int>(state.range(0)));
  for (int i = 0; i < warmup; ++i) physics->FixedStep(kStep);
  // The handlers also count during the warm-up, so its total is subtracted from the final one to
  // leave the events of the timed steps.
  int64_t before = 0;
  for (const EventCounter* counter : counters) before += counter->heard;
  for (auto _ : state) physics->FixedStep(kStep);
  // Both benchmarks report this sum, which shows whether the two piles came down alike. It starts
  // at 570 for the 200 bodies (25 times 22.8, the sum of the eight layer heights).
  double heights = 0;
  for (const EventCounter* counter : counters) heights += counter->transform()->position().y;
  state.counters["height sum"] = heights;
  int64_t after = 0;
  for (const EventCounter* counter : counters) after += counter->heard;
  state.counters["events/step"] =
      static_cast<double>(after - before) / static_cast<double>(state.iterations());
}

// Bullet alone, set up as the engine sets up its world and bodies.
struct BareWorld {
  btDefaultCollisionConfiguration configuration{engine::physics_detail::CollisionPoolSizes()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // The world keeps pointers to the four members above, so they must be declared before it.
  // Members are destroyed in reverse: objects, then the shapes they point to, then the world.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  // The objects are freed before the world, so they have to be taken out of it here while both
  // still exist. For a rigid body this call also does the rigid-body removal.
  ~BareWorld() {
    for (auto& object : objects) world.removeCollisionObject(object.get());
  }

  // The shape is only borrowed: the caller must move it into `shapes` to keep it alive. One shape
  // may serve many objects, as the triggers do.
  void AddStatic(btCollisionShape* shape, const btVector3& at, bool trigger) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape);
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    // With the no-response flag, overlaps are still detected but push nothing.
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Bullet skips a pair when neither side is active, so a sleeping static object costs nothing
    // against bodies that have gone to sleep.
    object->setActivationState(ISLAND_SLEEPING);
    object->setFriction(0.6f);
    // The mask leaves out the static group, so floor and triggers are never paired with each
    // other.
    world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    objects.push_back(std::move(object));
  }
};

void BM_BareBulletStep(benchmark::State& state) {
  const Layout layout = MakeLayout();
  BareWorld bare;
  bare.world.setGravity(btVector3(0, -9.81f, 0));
  // Only active objects get their bounding boxes refreshed each step, which spares the floor and
  // the fifty triggers.
  bare.world.setForceUpdateAllAabbs(false);
  // Bullet boxes take half extents: this is the 40 x 1 x 40 floor of the engine's side.
  auto floorShape = std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20));
  bare.AddStatic(floorShape.get(), btVector3(0, -0.5f, 0), false);
  bare.shapes.push_back(std::move(floorShape));
  // In the engine's order: the static colliders are in Bullet before the bodies.
  auto triggerShape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
  for (const Vector3& position : layout.triggers)
    bare.AddStatic(triggerShape.get(), engine::physics_detail::ToBt(position), true);
  bare.shapes.push_back(std::move(triggerShape));
  std::vector<btRigidBody*> bodies;
  // The engine's drag of 0.05 per second for rotation, at this step.
  const float angularDamping = 1.0f - std::pow(1.0f - 0.05f * kStep, 1.0f / kStep);
  for (const PileBody& item : layout.bodies) {
    // Bullet's capsule height leaves out the caps: 0.7 - 2 * 0.12 = 0.46 between the cap centres.
    // The box again takes half its size, 0.25.
    std::unique_ptr<btCollisionShape> shape;
    if (item.capsule)
      shape = std::make_unique<btCapsuleShape>(kCapsuleRadius, kCapsuleHeight - 2 * kCapsuleRadius);
    else
      shape = std::make_unique<btBoxShape>(btVector3(kBoxSize, kBoxSize, kBoxSize) * 0.5f);
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(1.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape.get(), inertia);
    info.m_friction = 0.6f;
    auto body = std::make_unique<btRigidBody>(info);
    const Quaternion q = item.rotation.normalized();  // as the transform keeps it
    // There is no motion state to supply a pose, so it is set directly, and before the body is
    // added, because the broadphase takes its bounding box at that moment.
    body->setWorldTransform(engine::physics_detail::Pose(item.position, q));
    // Bullet scales the spin by (1 - damping) to the power of the step. The value, about 0.049,
    // makes that exactly 1 - 0.05 * 0.02 = 0.999 a step.
    body->setDamping(0.0f, angularDamping);
    body->setSleepingThresholds(0.1f, 0.1f);
    bare.world.addRigidBody(body.get());
    // `objects` owns the bodies but also holds the floor and triggers, so this list picks out the
    // ones whose heights are summed.
    bodies.push_back(body.get());
    bare.objects.push_back(std::move(body));
    bare.shapes.push_back(std::move(shape));
  }

  const int warmup = std::max(1, static_cast<int>(state.range(0)));
  // Zero substeps makes Bullet advance once by exactly kStep, instead of dividing the time into
  // its default 1/60 s steps.
  for (int i = 0; i < warmup; ++i) bare.world.stepSimulation(kStep, 0);
  for (auto _ : state) bare.world.stepSimulation(kStep, 0);
  double heights = 0;
  for (const btRigidBody* body : bodies) heights += body->getWorldTransform().getOrigin().y();
  state.counters["height sum"] = heights;
}

BENCHMARK(BM_BareBulletStep)
    ->Arg(0)
    ->Arg(500)
    ->Iterations(kTimedSteps)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineStep)->Arg(0)->Arg(500)->Iterations(kTimedSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
