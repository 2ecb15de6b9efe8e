#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace engine {

class NavMesh;

// A box in its object's local space (centre and size, scaled and rotated with the object) that
// shapes the scene's navigation mesh. Enabling or disabling one makes the mesh rebake the next
// time an agent needs it.
class NavMeshShape : public Behaviour {
 public:
  Vector3 center;
  Vector3 size;

  // Adds the shape's geometry, in world space, to a mesh about to bake.
  virtual bool AddTo(NavMesh& mesh) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit NavMeshShape(const Vector3& defaultSize) : size(defaultSize) {}
  // A corner of the box in world space; each sign (-1 or 1) picks the low or high side.
  Vector3 Corner(float sx, float sy, float sz) const;
};

}  // namespace engine
