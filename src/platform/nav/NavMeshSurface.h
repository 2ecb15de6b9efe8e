#pragma once

#include "platform/nav/NavMeshShape.h"

namespace engine {

// Walkable ground: the top face of the box. Every active surface of a scene bakes into the
// scene's mesh.
class NavMeshSurface : public NavMeshShape {
  ENGINE_COMPONENT(NavMeshSurface)

  NavMeshSurface() : NavMeshShape({10.0f, 0.0f, 10.0f}) {}
  bool AddTo(NavMesh& mesh) const override;
};

}  // namespace engine
