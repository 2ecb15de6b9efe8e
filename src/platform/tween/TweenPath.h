#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace engine {

// A smooth curve through a list of points (Catmull-Rom), walked by distance, so a tween along
// it keeps an even speed and passes through every point.
class PathCurve {
 public:
  explicit PathCurve(std::vector<Vector3> points);

  // The point at `fraction` of the length, in [0, 1]; the ends are the first and last points.
  Vector3 PointAt(float fraction) const;
  // The fraction of the length at which the curve passes point `index`.
  float FractionAtPoint(size_t index) const;
  float length() const { return distances_.empty() ? 0.0f : distances_.back(); }
  const std::vector<Vector3>& points() const { return points_; }

 private:
  Vector3 SegmentPoint(size_t segment, float s) const;

  std::vector<Vector3> points_;
  // Distance along the curve at each sample; kSamplesPerSegment samples per segment.
  std::vector<float> distances_;
};

// A named list of points authored with a level, for tweens that follow a path. The points are
// `nodes` (world positions) or, when there are none, the world positions of the children.
class TweenPath : public Behaviour {
  ENGINE_COMPONENT(TweenPath)

  std::string pathName;
  std::vector<Vector3> nodes;

  std::vector<Vector3> Points() const;

  // The points of the path called `name` in the loaded scenes (inactive objects included);
  // an exact name wins over one that differs in case. Empty, with a log line, when no path
  // has that name.
  static std::vector<Vector3> PointsByName(std::string_view name);
};

}  // namespace engine
