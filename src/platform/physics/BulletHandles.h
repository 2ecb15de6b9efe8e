#pragma once

// Internal to the physics layer: what Bullet objects and shapes carry to find their way back to
// the engine. User indices 1 and 2 hold a collider's (or body's) handle; user index 3 of an
// object packs its layer, its body's world-local key and whether it takes part at all.

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine::physics_detail {

inline constexpr int kLayerBits = 31;
inline constexpr int kHasBody = 1 << 5;
inline constexpr int kNoCollide = 1 << 6;
inline constexpr int kKeyShift = 8;

inline int Info(int layer, int key, bool noCollide) {
  return (layer & kLayerBits) | (key != 0 ? kHasBody : 0) | (noCollide ? kNoCollide : 0) |
         (key << kKeyShift);
}
inline int KeyOf(int info) {
  return info >> kKeyShift;
}
inline bool TakesPart(const btBroadphaseProxy* proxy) {
  return !(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex3() &
           kNoCollide);
}

inline void SetHandle(btCollisionShape& shape, ObjectId id) {
  shape.setUserIndex(static_cast<int>(id.slot));
  shape.setUserIndex2(static_cast<int>(id.generation));
}
inline void SetHandle(btCollisionObject& object, ObjectId id) {
  object.setUserIndex(static_cast<int>(id.slot));
  object.setUserIndex2(static_cast<int>(id.generation));
}
inline void ClearHandle(btCollisionShape& shape) {
  shape.setUserIndex(0);
  shape.setUserIndex2(0);
}

inline uint64_t HandleOfShape(const btCollisionShape* shape) {
  if (!shape) return 0;
  const auto slot = static_cast<uint32_t>(shape->getUserIndex());
  if (slot == 0 || slot == 0xffffffffu) return 0;
  return Pack({slot, static_cast<uint32_t>(shape->getUserIndex2())});
}

// The collider handle of one leaf of an object's shape (a child index for compounds).
inline uint64_t HandleAt(const btCollisionObject* object, int index) {
  const btCollisionShape* shape = object->getCollisionShape();
  if (shape && shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (index < 0 || index >= compound->getNumChildShapes()) return 0;
    shape = compound->getChildShape(index);
  }
  return HandleOfShape(shape);
}

// The collider behind a handle while it is active and enabled, or null.
inline Collider* RegisteredCollider(uint64_t handle) {
  Collider* collider = FindCollider(handle);
  return collider && collider->isActiveAndEnabled() ? collider : nullptr;
}

}  // namespace engine::physics_detail
