#pragma once

#include "platform/nav/NavMeshShape.h"

namespace engine {

// A solid box that agents walk around: it carves the floor under it with a margin of the agent
// radius.
class NavMeshObstacle : public NavMeshShape {
  ENGINE_COMPONENT(NavMeshObstacle)

  NavMeshObstacle() : NavMeshShape({1.0f, 1.0f, 1.0f}) {}
  bool AddTo(NavMesh& mesh) const override;
};

}  // namespace engine
