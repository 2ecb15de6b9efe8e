#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace engine {

// A smooth path through authored anchor points: one cubic Bezier segment between each pair
// of anchors, with control points set automatically from the neighbours, sampled into a
// vertex path that is walked by distance.
class BezierPath : public Behaviour {
  ENGINE_COMPONENT(BezierPath)

  // What a distance beyond the ends gives.
  enum class EndOfPathInstruction { Loop, Reverse, Stop };

  // Anchor points in the object's local space.
  std::vector<Vector3> anchors;

  // The world point at `distance` along the path.
  Vector3 GetPointAtDistance(float distance,
                             EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  float length() const;

  // The vertex path in local space, one point per sample, with the distance at each.
  struct VertexPath {
    std::vector<Vector3> points;
    std::vector<float> distances;
  };
  static VertexPath Sample(const std::vector<Vector3>& anchors);
};

}  // namespace engine
