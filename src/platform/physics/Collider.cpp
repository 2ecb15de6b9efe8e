/*
 * Holds the authored settings of colliders and turns them into Bullet shapes, while the physics
 * world does the bookkeeping. A non-null state_ means the collider is in a world; enabling adds it
 * there, disabling or destroying takes it out. Setters check the value, store it and call
 * ShapeChanged, which reaches the world only through state_. BuildShape works from the stored
 * fields and the scale alone and does not apply center_.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// Incremented before use, so the first collider gets 1.
uint64_t nextOrder = 0;

// Bullet misbehaves with shapes of no extent; this is far below anything the game authors.
constexpr float kMinExtent = 1e-4f;

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool FiniteNonNegative(float v) {
  return std::isfinite(v) && v >= 0.0f;
}

}  // namespace

Collider::Collider() : order_(++nextOrder) {}

// The copy takes the settings but not state_, so it is in no world until its own OnEnable, and it
// gets its own place in the creation order.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), center_(other.center_), order_(++nextOrder) {}

// Covers a collider destroyed while still in a world, which would otherwise keep a dangling
// pointer to it.
Collider::~Collider() {
  if (state_) state_->world->Forget(*this);
}

void Collider::OnEnable() {
  // Already in a world: a repeated enable must not add it twice.
  if (state_) return;
  if (PhysicsSystem* system = PhysicsSystem::Current())
    system->WorldFor(*gameObject()->scene()).Add(*this);
}

void Collider::OnDisable() {
  if (state_) state_->world->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
  if (!Finite(center)) return RejectSetting("center", "must be a finite vector");
  center_ = center;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!state_) return nullptr;
  state_->world->Flush();
  // state_ is tested again because Flush runs in between and its survival is not assumed.
  return state_ && state_->body ? state_->body->owner : nullptr;
}

void Collider::ShapeChanged() {
  // Outside a world there is nothing to update; the stored fields are enough for a later build.
  if (state_) state_->world->ShapeChanged(*state_);
}

void Collider::RejectSetting(const char* setting, const char* why) const {
  Log::Write(std::string(TypeName()) + " on '" + name() + "': " + setting + " " + why +
             "; the old value stays");
}

void BoxCollider::SetSize(const Vector3& size) {
  if (!Finite(size) || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f)
    return RejectSetting("size", "must be finite and not negative");
  size_ = size;
  ShapeChanged();
}

// btBoxShape takes half extents. Size (10, 0, 10) at scale 1 gives 5, 0.0001 and 5: the flat axis
// is raised to kMinExtent.
std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
  const Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
  return std::make_unique<btBoxShape>(btVector3(std::max(std::fabs(half.x), kMinExtent),
                                                std::max(std::fabs(half.y), kMinExtent),
                                                std::max(std::fabs(half.z), kMinExtent)));
}

void SphereCollider::SetRadius(float radius) {
  if (!FiniteNonNegative(radius)) return RejectSetting("radius", "must be finite and not negative");
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
  // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2) becomes
  // 1.5.
  const float s = std::max({scale.x, scale.y, scale.z});
  return std::make_unique<btSphereShape>(std::max(std::fabs(radius_) * s, kMinExtent));
}

void CapsuleCollider::SetRadius(float radius) {
  if (!FiniteNonNegative(radius)) return RejectSetting("radius", "must be finite and not negative");
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!FiniteNonNegative(height)) return RejectSetting("height", "must be finite and not negative");
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) return RejectSetting("direction", "must be 0 (X), 1 (Y) or 2 (Z)");
  direction_ = axis;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
  // The setter enforces this range, but a content file can write the field directly.
  const int axis = std::clamp(direction_, 0, 2);
  const float along = scale[axis];
  // The larger of the two other axes scales the radius, keeping the section round. With direction
  // 1, radius 0.5, height 2 and scale (2, 3, 1), along is 3 and across is 2: radius 1, straight
  // part 6 - 2 = 4. At scale (3, 1, 1) the radius is 1.5 and the straight part would be -1, so it
  // becomes 0 and the capsule is a sphere.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float radius = std::max(std::fabs(radius_) * across, kMinExtent);
  // Bullet's height is the straight part between the caps.
  const float straight = std::max(std::fabs(height_) * along - 2.0f * radius, 0.0f);
  switch (axis) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(radius, straight);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, straight);
    default:
      return std::make_unique<btCapsuleShape>(radius, straight);
  }
}

void MeshCollider::SetPoints(std::vector<Vector3> points) {
  points_ = std::move(points);
  // Old indices would otherwise pick vertices out of the new points.
  triangles_.clear();
  CheckSettings();
  ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  points_ = std::move(vertices);
  triangles_ = std::move(triangles);
  CheckSettings();
  ShapeChanged();
}

namespace {

bool ValidIndex(int index, size_t count) {
  return index >= 0 && static_cast<size_t>(index) < count;
}

}  // namespace

// Only logs; the lists stay as given, and BuildShape does its own filtering.
void MeshCollider::CheckSettings() const {
  const bool badIndex = std::any_of(triangles_.begin(), triangles_.end(),
                                    [this](int i) { return !ValidIndex(i, points_.size()); });
  if (badIndex || triangles_.size() % 3 != 0)
    Log::Write("MeshCollider on '" + name() +
               "': the triangle list must hold three indices per triangle, each naming one of " +
               std::to_string(points_.size()) + " vertices; the bad entries are left out");
  if (!std::any_of(points_.begin(), points_.end(), Finite))
    Log::Write("MeshCollider on '" + name() + "' has no points; it collides with nothing");
}

// With a triangle list, only vertices it names shape the hull. Indices 0, 1, 2, 2, 1, 3 collect
// six entries for four distinct points; the repeats do not alter the hull.
std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
  std::vector<Vector3> used;
  if (triangles_.empty()) {
    used = points_;
  } else {
    for (int index : triangles_)
      if (ValidIndex(index, points_.size())) used.push_back(points_[static_cast<size_t>(index)]);
  }
  std::erase_if(used, [](const Vector3& p) { return !Finite(p); });
  // Reached with no points, or when each one was dropped as out of range or not finite.
  if (used.empty()) return nullptr;
  auto hull = std::make_unique<btConvexHullShape>();
  for (const Vector3& p : used)
    hull->addPoint(physics_detail::ToBt(Vector3::Scale(p, scale)), false);
  // The points were added with the bounds update switched off, so the box is computed once here;
  // without this call it would not enclose them.
  hull->recalcLocalAabb();
  return hull;
}

}  // namespace engine
