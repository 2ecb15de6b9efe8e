#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
void RegisterPhysicsComponents();

namespace physics_detail {
struct ColliderState;
class World;
}  // namespace physics_detail

// A shape that takes part in physics. A collider with a Rigidbody on its object or on one of
// its parents belongs to the nearest such body (several colliders make one compound body);
// one without is static. Shapes follow the object's world (lossy) scale. A trigger reports
// overlaps and never pushes. Setters apply at once.
class Collider : public Component {
 public:
  Collider();
  Collider(const Collider& other);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's local space.
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);

  // The rigid body the collider belongs to; null for a static collider or one that is not in
  // a physics world (disabled, inactive, or no PhysicsSystem).
  Rigidbody* attachedRigidbody() const;
  // Increases with every collider made (copies included); queries sort by it.
  uint64_t creationOrder() const { return order_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The Bullet shape for the given (absolute) world scale, centred on its own origin; null,
  // after a log line, when the settings describe no usable shape.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
  // Subclass setters call this after a change to the shape.
  void ShapeChanged();
  // Writes the log line for a rejected setting.
  void RejectSetting(const char* setting, const char* why) const;
  // Logs what is wrong with settings written without a setter (by a content file).
  virtual void CheckSettings() const {}

 private:
  friend class physics_detail::World;
  friend class Rigidbody;
  friend void RegisterPhysicsComponents();

  // Re-applies every setting after a content file has written the fields.
  void SettingsLoaded() {
    CheckSettings();
    ShapeChanged();
  }

  bool isTrigger_ = false;
  Vector3 center_;

  uint64_t order_ = 0;
  std::unique_ptr<physics_detail::ColliderState> state_;
};

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider)

  BoxCollider() = default;
  BoxCollider(const BoxCollider&) = default;

  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& size);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

 private:
  friend void RegisterPhysicsComponents();
  Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
  ENGINE_COMPONENT(SphereCollider)

  SphereCollider() = default;
  SphereCollider(const SphereCollider&) = default;

  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

 private:
  friend void RegisterPhysicsComponents();
  float radius_ = 0.5f;
};

// A capsule along one local axis (direction 0 = X, 1 = Y, 2 = Z); height is the whole length,
// caps included.
class CapsuleCollider : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)

  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider&) = default;

  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

 private:
  friend void RegisterPhysicsComponents();
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// The convex hull of a set of points, or of the vertices a triangle list uses.
class MeshCollider : public Collider {
  ENGINE_COMPONENT(MeshCollider)

  MeshCollider() = default;
  MeshCollider(const MeshCollider&) = default;

  const std::vector<Vector3>& points() const { return points_; }
  const std::vector<int>& triangles() const { return triangles_; }
  void SetPoints(std::vector<Vector3> points);
  // Three indices into `vertices` per triangle.
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  void CheckSettings() const override;

 private:
  friend void RegisterPhysicsComponents();
  std::vector<Vector3> points_;
  std::vector<int> triangles_;
};

}  // namespace engine
