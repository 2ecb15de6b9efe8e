/*
 * Lays a smooth curve through the anchors and finds points on it by distance travelled. Sample
 * turns the curve into a polyline with running lengths, and both queries rebuild that table from
 * the current anchors on every call, so a changed anchor takes effect at once.
 */
#include "platform/camera/BezierPath.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace engine {

namespace {

constexpr int kSamplesPerSegment = 16;
// How far the automatic control points reach toward the neighbours, as a share of the chord.
constexpr float kControlReach = 1.0f / 3.0f;

Vector3 Cubic(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
  const float u = 1.0f - t;
  return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}

}  // namespace

BezierPath::VertexPath BezierPath::Sample(const std::vector<Vector3>& anchors) {
  VertexPath path;
  if (anchors.empty()) return path;
  path.points.push_back(anchors.front());
  path.distances.push_back(0.0f);
  const size_t n = anchors.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vector3& p0 = anchors[i];
    const Vector3& p1 = anchors[i + 1];
    // An end anchor lacks a neighbour on one side and stands in for it itself.
    const Vector3 before = i > 0 ? anchors[i - 1] : p0;
    const Vector3 after = i + 2 < n ? anchors[i + 2] : p1;
    // Handles on either side of an inner anchor are equal and opposite, so the curve has no kink
    // there. With anchors at 0, 6 and 12, the handle leaving 6 is at 6 + 12 / 6 = 8.
    const Vector3 c0 = p0 + (p1 - before) * (kControlReach * 0.5f);
    const Vector3 c1 = p1 - (after - p0) * (kControlReach * 0.5f);
    // Starts at 1 because the segment's first point is already in the path.
    for (int s = 1; s <= kSamplesPerSegment; ++s) {
      const Vector3 point =
          Cubic(p0, c0, c1, p1, static_cast<float>(s) / static_cast<float>(kSamplesPerSegment));
      path.distances.push_back(path.distances.back() +
                               Vector3::Distance(path.points.back(), point));
      path.points.push_back(point);
    }
  }
  return path;
}

float BezierPath::length() const {
  const VertexPath path = Sample(anchors);
  return path.distances.empty() ? 0.0f : path.distances.back();
}

Vector3 BezierPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
  const VertexPath path = Sample(anchors);
  if (path.points.empty()) return transform()->position();
  const float total = path.distances.back();
  float d = distance;
  // A single anchor or coinciding ones give no length, and fmod by zero would yield NaN.
  if (total <= 0.0f) {
    d = 0.0f;
  } else if (end == EndOfPathInstruction::Loop) {
    d = std::fmod(d, total);
    // fmod keeps the sign: on a path of 10, -3 becomes 7.
    if (d < 0.0f) d += total;
  } else if (end == EndOfPathInstruction::Reverse) {
    d = std::fmod(std::fabs(d), 2.0f * total);
    // On a path of 10, a distance of 13 comes back to 7.
    if (d > total) d = 2.0f * total - d;
  } else {
    d = std::clamp(d, 0.0f, total);
  }
  // Running lengths never decrease, so a binary search finds the first sample at or beyond d.
  const auto it = std::lower_bound(path.distances.begin(), path.distances.end(), d);
  size_t i = static_cast<size_t>(it - path.distances.begin());
  Vector3 local = path.points.back();
  if (i == 0) {
    local = path.points.front();
  } else if (i < path.points.size()) {
    const float span = path.distances[i] - path.distances[i - 1];
    const float t = span > 0.0f ? (d - path.distances[i - 1]) / span : 0.0f;
    local = Vector3::Lerp(path.points[i - 1], path.points[i], t);
  }
  return transform()->TransformPoint(local);
}

}  // namespace engine
