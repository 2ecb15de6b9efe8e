/*
 * Keeps the engine's gravity and layer matrix and answers scene queries over several worlds. A
 * query first checks its input, then asks each world the current PhysicsSystem offers and merges
 * the answers: the nearest hit for Raycast, a sorted list for the others. Without a system there
 * are no worlds and queries come back empty. A change to the layer matrix takes a new version
 * stamp, by which worlds can tell that their filtered pairs are out of date.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/core/EngineService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// Every settings change takes a stamp no other change has, in this engine or any other, so a
// world notices new settings even when they come from a fresh engine's defaults.
uint32_t NextSettingsVersion() {
  // The counter outlives each Settings object: after stamp 4 a new one gets 5 and does not start
  // at 1 again.
  static uint32_t last = 0;
  return ++last;
}

// The running engine's physics settings.
struct Settings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  std::array<uint32_t, 32> ignored{};  // bit b of entry a: layers a and b do not collide
  uint32_t version = NextSettingsVersion();
};

Settings& Current() {
  return EngineService<Settings>();
}

bool ValidLayer(int layer) {
  return layer >= 0 && layer < 32;
}

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The query's ray, or false when it can hit nothing.
bool PrepareRay(const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& from,
                btVector3& unit) {
  // Written as !(x > 0) so that a NaN distance fails too, while infinity passes.
  if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0.0f)) return false;
  const float length = direction.magnitude();
  if (length < 1e-6f) return false;
  from = physics_detail::ToBt(origin);
  // A unit direction keeps distances in world units: (0, 0, 5) becomes (0, 0, 1) and does not
  // stretch maxDistance by five.
  unit = physics_detail::ToBt(direction / length);
  return true;
}

std::vector<physics_detail::World*> Worlds() {
  PhysicsSystem* system = PhysicsSystem::Current();
  return system ? system->QueryWorlds() : std::vector<physics_detail::World*>{};
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
  if (Rigidbody* body = rigidbody()) return body->transform();
  return collider ? collider->transform() : nullptr;
}

// Unlike transform(), this stays with the collider's own object even when the rigid body sits on
// another one.
GameObject* RaycastHit::gameObject() const {
  return collider ? collider->gameObject() : nullptr;
}

Rigidbody* Collision::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

// The collider's own object, which can differ from the one whose transform() is returned.
GameObject* Collision::gameObject() const {
  return collider ? collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
  if (Rigidbody* body = rigidbody()) return body->transform();
  return collider ? collider->transform() : nullptr;
}

Vector3 Physics::gravity() {
  return Current().gravity;
}

void Physics::SetGravity(const Vector3& gravity) {
  // A NaN or infinite component would carry over into the velocity of bodies under gravity and
  // from there into their poses.
  if (!Finite(gravity)) {
    Log::Write("Physics.SetGravity: the gravity must be a finite vector; it is left as it was");
    return;
  }
  // No new stamp is taken, since the version speaks for the layer matrix alone.
  Current().gravity = gravity;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
    Log::Write("Physics.IgnoreLayerCollision: layers are 0 to 31, got " + std::to_string(layerA) +
               " and " + std::to_string(layerB));
    return;
  }
  Settings& s = Current();
  const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    // Both directions are stored, so a lookup reads one entry in either order: ignoring layers 3
    // and 8 sets bit 8 of entry 3 and bit 3 of entry 8.
    s.ignored[layerA] |= bitB;
    s.ignored[layerB] |= bitA;
  } else {
    s.ignored[layerA] &= ~bitB;
    s.ignored[layerB] &= ~bitA;
  }
  s.version = NextSettingsVersion();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  // The check also keeps the index and the shift in range. An invalid layer counts as not ignored,
  // so LayersCollide answers true for it.
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return (Current().ignored[layerA] >> layerB) & 1u;
}

uint32_t Physics::layerMatrixVersion() {
  return Current().version;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  btVector3 from, unit;
  if (!PrepareRay(origin, direction, maxDistance, from, unit)) return false;
  bool found = false;
  for (physics_detail::World* world : Worlds()) {
    RaycastHit candidate;
    // hit is written only when a world reports something nearer, so a miss leaves the caller's
    // value alone. Worlds answering 7.0 and then 4.5 leave 4.5; at equal distance the earlier
    // world wins.
    if (world->Raycast(from, unit, maxDistance, layerMask, triggers, nullptr, &candidate) &&
        (!found || candidate.distance < hit.distance)) {
      hit = candidate;
      found = true;
    }
  }
  return found;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  btVector3 from, unit;
  if (!PrepareRay(origin, direction, maxDistance, from, unit)) return hits;
  for (physics_detail::World* world : Worlds())
    world->Raycast(from, unit, maxDistance, layerMask, triggers, &hits, nullptr);
  // The worlds append one after another, so the order is settled once all are in. The stable sort
  // keeps hits at equal distance in the order they were reported.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> found;
  // The negated comparison turns away NaN as well as negative radii; a radius of zero is allowed.
  if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return found;
  for (physics_detail::World* world : Worlds())
    world->OverlapSphere(physics_detail::ToBt(center), radius, layerMask, triggers, found);
  // Sorting by creation order makes the result independent of the order in which the worlds and
  // their broadphases find colliders.
  std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) {
    return a->creationOrder() < b->creationOrder();
  });
  return found;
}

void Physics::SyncTransforms() {
  for (physics_detail::World* world : Worlds()) world->SyncTransforms();
}

}  // namespace engine
