#include "player/ThrowAim.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/EnemyQuery.h"
#include "player/ThrowController.h"

namespace game {

namespace {

// Surfaces nearer the camera than this beyond the hand (the character's own surroundings,
// anything between the camera and the character) are not what the marker aims at.
constexpr float kAheadOfHand = 0.3f;
// Pieces the flight is checked in for obstacles when it bends.
constexpr int kArcPieces = 6;

// The layers the axe meets in flight, leaving out its own (the character's).
int FlightMask(int axeLayer) {
  int mask = 0;
  for (int layer = 0; layer < 32; ++layer)
    if (layer != axeLayer && engine::Physics::LayersCollide(axeLayer, layer)) mask |= 1 << layer;
  return mask;
}

bool SameOrAncestor(const engine::GameObject* a, const engine::GameObject* b) {
  for (const engine::Transform* t = b ? b->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == a) return true;
  return false;
}

// Nothing but `target` stands on the flight from `from` with `velocity` up to `time`.
bool FlightClear(const engine::Vector3& from, const engine::Vector3& velocity,
                 const engine::Vector3& gravity, float step, float time,
                 const engine::GameObject* target, int mask) {
  const bool straight = gravity.sqrMagnitude() == 0.0f;
  const int pieces = straight ? 1 : kArcPieces;
  engine::Vector3 start = from;
  for (int i = 1; i <= pieces; ++i) {
    const float t = time * static_cast<float>(i) / pieces;
    const engine::Vector3 end =
        straight ? from + velocity * t : from + velocity * t + gravity * (0.5f * t * (t + step));
    const engine::Vector3 leg = end - start;
    const float length = leg.magnitude();
    engine::RaycastHit hit;
    // The last few centimetres are the surface aimed at.
    const float checked = i == pieces ? length - 0.05f : length;
    if (length > 1e-4f && checked > 0.0f &&
        engine::Physics::Raycast(start, leg / length, hit, checked, mask,
                                 engine::QueryTriggerInteraction::Ignore)) {
      const engine::GameObject* met = hit.collider->gameObject();
      if (!target || !(SameOrAncestor(target, met) || SameOrAncestor(met, target))) return false;
    }
    start = end;
  }
  return true;
}

// Seconds the flight takes to cover `to` (measured across gravity when there is gravity).
float FlightTime(const engine::Vector3& to, const engine::Vector3& velocity,
                 const engine::Vector3& gravity) {
  if (gravity.sqrMagnitude() == 0.0f) return to.magnitude() / velocity.magnitude();
  const engine::Vector3 down = gravity.normalized();
  const engine::Vector3 flatTo = to - down * engine::Vector3::Dot(to, down);
  const engine::Vector3 flatVelocity = velocity - down * engine::Vector3::Dot(velocity, down);
  const float across = flatVelocity.magnitude();
  return across > 1e-4f ? flatTo.magnitude() / across : to.magnitude() / velocity.magnitude();
}

// A target met at its feet is struck a little higher, so the axe's blade clears the ground it
// stands on instead of digging in before it.
constexpr float kBladeClearance = 0.35f;

engine::Vector3 ClearOfGround(const engine::Vector3& point, const engine::GameObject* target,
                              int mask) {
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(
           point + engine::Vector3::up() * 0.01f, engine::Vector3::down(), kBladeClearance, mask,
           engine::QueryTriggerInteraction::Ignore)) {
    const engine::GameObject* met = hit.collider->gameObject();
    if (SameOrAncestor(target, met) || SameOrAncestor(met, target)) continue;
    return hit.point + engine::Vector3::up() * kBladeClearance;
  }
  return point;
}

}  // namespace

bool ThrowAim::IsLiveTarget(const engine::GameObject& object) {
  if (object.CompareTag("enemy")) return EnemyActive(object, EnemyKind::Small).value_or(false);
  if (object.CompareTag("bigenemy")) return EnemyActive(object, EnemyKind::Big).value_or(false);
  if (object.CompareTag("pushablecolorful"))
    return EnemyActive(object, EnemyKind::Barrel).value_or(false);
  return object.CompareTag("endreward");
}

const ThrowAim* ThrowAim::Current() {
  ThrowController* thrower = ThrowController::_instance();
  return thrower ? thrower->AimThisFrame() : nullptr;
}

std::optional<ThrowAim> ThrowAim::Compute(const ThrowController& thrower) {
  const engine::Camera* camera = engine::Camera::main();
  const engine::Transform* axe = thrower.weapon.get();
  if (!camera || !axe) return std::nullopt;
  ThrowAim aim;
  aim.ray = camera->ViewportPointToRay({0.5f, 0.5f, 0.0f});
  aim.launch = thrower.LaunchPoint();
  const int mask = FlightMask(axe->gameObject()->layer());

  // The first surface beyond the hand, else the point on the ray at the throw's reach.
  const float handAlong = engine::Vector3::Dot(aim.launch - aim.ray.origin, aim.ray.direction);
  const float reachAlong = handAlong + thrower.throwReach;
  bool found = false;
  for (const engine::RaycastHit& hit :
       engine::Physics::RaycastAll(aim.ray.origin, aim.ray.direction, reachAlong, mask,
                                   engine::QueryTriggerInteraction::Ignore)) {
    if (hit.distance < handAlong + kAheadOfHand) continue;
    aim.point = hit.point;
    aim.object = engine::Ref<engine::GameObject>(hit.collider->gameObject());
    found = true;
    break;
  }
  if (!found) aim.point = aim.ray.GetPoint(reachAlong);
  aim.liveTarget = aim.object && IsLiveTarget(*aim.object);
  if (aim.liveTarget) aim.point = ClearOfGround(aim.point, aim.object.get(), mask);

  const float speed = thrower.ThrowSpeed();
  const engine::Vector3 gravity = thrower.FlightGravity();
  const float step = engine::Time::fixedDeltaTime();
  const engine::Vector3 to = aim.point - aim.launch;
  if (to.magnitude() <= thrower.throwReach) {
    if (const auto velocity = SolveThrow(aim.launch, aim.point, speed, gravity, step))
      aim.reaches = FlightClear(aim.launch, *velocity, gravity, step,
                                FlightTime(to, *velocity, gravity), aim.object.get(), mask);
  }
  return aim;
}

std::optional<engine::Vector3> SolveThrow(const engine::Vector3& from, const engine::Vector3& to,
                                          float speed, const engine::Vector3& gravity, float step) {
  const engine::Vector3 d = to - from;
  if (!(speed > 0.0f)) return std::nullopt;
  const float g = gravity.magnitude();
  if (g == 0.0f) {
    const float length = d.magnitude();
    if (length < 1e-5f) return std::nullopt;
    return d / length * speed;
  }
  // Solved as a smooth flight; the physics' step adds half a step of gravity's pull to the
  // start velocity, which the result takes back.
  const engine::Vector3 up = gravity / -g;
  const float y = engine::Vector3::Dot(d, up);
  const engine::Vector3 flat = d - up * y;
  const float x = flat.magnitude();
  const float s2 = speed * speed;
  engine::Vector3 smooth;
  if (x < 1e-4f) {
    if (y > s2 / (2.0f * g)) return std::nullopt;
    smooth = up * (y >= 0.0f ? speed : -speed);
  } else {
    const float disc = s2 * s2 - g * (g * x * x + 2.0f * y * s2);
    if (disc < 0.0f) return std::nullopt;
    const float angle = std::atan((s2 - std::sqrt(disc)) / (g * x));  // the lower arc
    smooth = flat / x * (speed * std::cos(angle)) + up * (speed * std::sin(angle));
  }
  return smooth - gravity * (0.5f * step);
}

engine::Vector3 ThrowPointAt(const engine::Vector3& from, const engine::Vector3& velocity,
                             const engine::Vector3& gravity, float step, float time) {
  return from + velocity * time + gravity * (0.5f * time * (time + step));
}

}  // namespace game
