#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a game object relative to its parent; the hierarchy.
class Transform : public Component {
  ENGINE_COMPONENT(Transform)

  Transform() = default;
  Transform(const Transform& other);
  ~Transform() override;

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkWorldDirty();
  }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkWorldDirty();
  }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkWorldDirty();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const {
    const glm::vec4& t = World().matrix[3];
    return {t.x, t.y, t.z};
  }
  void SetPosition(const Vector3& p);
  Quaternion rotation() const { return World().rotation; }
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  // Approximate world scale (exact without rotated non-uniform parents).
  Vector3 lossyScale() const { return World().lossyScale; }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Matrix4x4 localToWorldMatrix() const { return {World().matrix}; }
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(const Vector3& p) const {
    const glm::vec4 r = World().matrix * glm::vec4(p.x, p.y, p.z, 1.0f);
    return {r.x, r.y, r.z};
  }
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
  }

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform* root() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // Finds a descendant by name or slash-separated path ("Arm/Hand"), direct children first.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform* ancestor) const;
  void DetachChildren();

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;

  std::vector<std::unique_ptr<GameObject>>& SiblingList() const;

  // The world pose, worked out from the parent's on first use after a change and kept until
  // this transform or one above it changes again. A clean transform always has a clean
  // parent, so marking stops at a transform that is dirty already.
  struct WorldPose {
    glm::mat4 matrix{1.0f};
    Quaternion rotation;
    Vector3 lossyScale = Vector3::one();
  };
  const WorldPose& World() const {
    if (worldDirty_) RefreshWorld();
    return world_;
  }
  void RefreshWorld() const;
  void MarkWorldDirty() {
    if (!worldDirty_) MarkTreeDirty();
  }
  void MarkTreeDirty();

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  mutable WorldPose world_;
  mutable bool worldDirty_ = true;
};

}  // namespace engine
