/*
 * Keeps local pose as the source of truth and derives the world pose from it on demand. World
 * setters convert their input into the parent's space and go through the local setters, which mark
 * this transform and its descendants dirty; the next world read recomputes the chain. The
 * hierarchy is also the ownership tree: a game object sits in its parent's child list or, without
 * a parent, in its scene's root list, and reordering or reparenting moves the owning pointer.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

// Copies the local pose only; the copy starts with no parent, no children and a dirty world pose.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() = default;

void Transform::RefreshWorld() const {
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // World() refreshes a dirty parent first, so the recursion climbs to the nearest clean
    // ancestor or the root.
    const WorldPose& up = parent_->World();
    world_.matrix = up.matrix * local.m;
    world_.rotation = up.rotation * localRotation_;
    world_.lossyScale = Vector3::Scale(up.lossyScale, localScale_);
  } else {
    world_.matrix = local.m;
    world_.rotation = localRotation_;
    world_.lossyScale = localScale_;
  }
  worldDirty_ = false;
}

void Transform::MarkTreeDirty() {
  worldDirty_ = true;
  // Children that are already dirty are skipped with their whole subtree.
  for (auto& child : children_) child->transform_->MarkWorldDirty();
}

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent times local, so the parent's inverse is applied on the left.
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  // Works from the root down, undoing translation, rotation and then scale at each level. Without
  // rotation, a parent at x = 10 with scale 2 maps world x = 16 to (16 - 10) / 2 = 3. An axis with
  // zero scale cannot be inverted and gives 0.
  Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  local = Quaternion::Inverse(localRotation_) * (local - localPosition_);
  auto safe = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safe(local.x, localScale_.x), safe(local.y, localScale_.y), safe(local.z, localScale_.z)};
}

void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  Quaternion turn = Quaternion::Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world axes.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * turn);
  else
    SetRotation(turn * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion turn = Quaternion::AngleAxis(degrees, axis);
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 direction = target - position();
  // Closer than about one millionth of a unit there is no usable direction, so the rotation stays.
  if (direction.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

std::vector<std::unique_ptr<GameObject>>& Transform::SiblingList() const {
  return parent_ ? parent_->children_ : gameObject()->scene_->roots_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  GameObject* object = gameObject();
  // The world pose must be read before the parent changes, since afterwards it would be computed
  // under the new parent.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();

  // SiblingList follows parent_, so this call gives the old list and the one after the assignment
  // gives the new list.
  auto& from = SiblingList();
  auto it =
      std::find_if(from.begin(), from.end(), [object](const auto& o) { return o.get() == object; });
  if (it == from.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);

  parent_ = parent;
  // parent_ is assigned without a setter, so the cached world poses must be invalidated here.
  MarkTreeDirty();
  Scene* scene = parent ? parent->gameObject()->scene_ : object->scene_;
  if (scene != object->scene_) object->SetSceneRecursive(scene);
  SiblingList().push_back(std::move(owned));

  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
    // A world scale of 6 under a parent scale of 2 becomes a local 3; a zero parent scale leaves
    // the value undivided.
    auto safe = [](float v, float s) { return s != 0.0f ? v / s : v; };
    SetLocalScale({safe(worldScale.x, parentScale.x), safe(worldScale.y, parentScale.y),
                   safe(worldScale.z, parentScale.z)});
  }
  object->RefreshActive();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  // "Arm/Hand" matches "Arm" among the direct children, then "Hand" among that child's children.
  // The first match at each level is final, with no backtracking. An empty path returns null.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& child : current->children_)
      if (child->name() == part) {
        next = child->transform();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  auto& list = SiblingList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == gameObject()) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  int current = GetSiblingIndex();
  if (current < 0) return;
  std::unique_ptr<GameObject> owned = std::move(list[static_cast<size_t>(current)]);
  list.erase(list.begin() + current);
  // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C. A negative
  // or too large index means last.
  if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
  list.insert(list.begin() + index, std::move(owned));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // The walk starts at this transform, so it counts as its own child; SetParent's cycle check
  // relies on the same walk.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// SetParent removes each child from children_, which ends the loop; the children become roots of
// their scene and keep their world position and rotation.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->transform()->SetParent(nullptr);
}

}  // namespace engine
