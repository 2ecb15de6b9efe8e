/*
 * Turns a list of points into a curve that can be walked by distance, and gathers the points
 * authored on path components. The PathCurve constructor samples every segment and sums the
 * straight distances between samples; PointAt searches that table to turn a distance back into a
 * spot on a segment, and FractionAtPoint reads it directly. The table is filled once from points_
 * and has to stay in step with it.
 */
#include "platform/tween/TweenPath.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/spline.hpp>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/tween/TweenNames.h"

namespace engine {

namespace {

// The table's layout rests on this: three points make 2 × 24 + 1 = 49 entries, and point i sits at
// entry i × 24.
constexpr size_t kSamplesPerSegment = 24;

glm::vec3 ToGlm(const Vector3& v) {
  return {v.x, v.y, v.z};
}

}  // namespace

PathCurve::PathCurve(std::vector<Vector3> points) : points_(std::move(points)) {
  // With fewer than two points the table stays empty and length() is 0, which the other methods
  // test for.
  if (points_.size() < 2) return;
  const size_t segments = points_.size() - 1;
  distances_.reserve(segments * kSamplesPerSegment + 1);
  distances_.push_back(0.0f);
  Vector3 previous = points_.front();
  for (size_t segment = 0; segment < segments; ++segment)
    for (size_t k = 1; k <= kSamplesPerSegment; ++k) {
      Vector3 p = SegmentPoint(segment, static_cast<float>(k) / kSamplesPerSegment);
      distances_.push_back(distances_.back() + Vector3::Distance(previous, p));
      previous = p;
    }
}

Vector3 PathCurve::SegmentPoint(size_t segment, float s) const {
  const size_t last = points_.size() - 1;
  const Vector3& a = points_[segment];
  const Vector3& b = points_[segment + 1];
  // Past the ends the curve continues straight, mirrored from the neighbouring point.
  Vector3 before = segment == 0 ? a + (a - b) : points_[segment - 1];
  Vector3 after = segment + 1 == last ? b + (b - a) : points_[segment + 2];
  glm::vec3 p = glm::catmullRom(ToGlm(before), ToGlm(a), ToGlm(b), ToGlm(after), s);
  return {p.x, p.y, p.z};
}

Vector3 PathCurve::PointAt(float fraction) const {
  if (points_.empty()) return {};
  if (points_.size() == 1) return points_.front();
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  const size_t segments = points_.size() - 1;
  const float total = length();
  if (total <= 0.0f) return points_.front();
  const float target = fraction * total;
  // The first sample past the target distance; the point lies between it and the one before.
  auto it = std::upper_bound(distances_.begin(), distances_.end(), target);
  // At the full length upper_bound finds nothing greater, so the last sample is used; the minimum
  // of 1 keeps sample - 1 in range.
  size_t sample =
      it == distances_.end() ? distances_.size() - 1 : static_cast<size_t>(it - distances_.begin());
  sample = std::max<size_t>(sample, 1);
  const float from = distances_[sample - 1];
  const float to = distances_[sample];
  const float within = to > from ? std::clamp((target - from) / (to - from), 0.0f, 1.0f) : 1.0f;
  // Back from samples to segments: halfway between samples 30 and 31 gives 30.5 / 24 ≈ 1.27, which
  // is segment 1 at s ≈ 0.27.
  const float u = (static_cast<float>(sample - 1) + within) / kSamplesPerSegment;
  // At the very end u equals the number of segments; the cap selects the last segment with s = 1.
  const size_t segment = std::min(static_cast<size_t>(u), segments - 1);
  return SegmentPoint(segment, u - static_cast<float>(segment));
}

float PathCurve::FractionAtPoint(size_t index) const {
  if (points_.size() < 2 || length() <= 0.0f) return 0.0f;
  index = std::min(index, points_.size() - 1);
  return distances_[index * kSamplesPerSegment] / length();
}

std::vector<Vector3> TweenPath::Points() const {
  if (!nodes.empty()) return nodes;
  std::vector<Vector3> out;
  Transform* own = transform();
  for (int i = 0; i < own->childCount(); ++i) out.push_back(own->GetChild(i)->position());
  return out;
}

std::vector<Vector3> TweenPath::PointsByName(std::string_view name) {
  TweenPath* loose = nullptr;
  for (TweenPath* path : FindObjectsOfType<TweenPath>(true)) {
    if (path->pathName == name) return path->Points();
    // Only the first loose match is kept, and the search goes on because an exact match may still
    // follow.
    if (!loose && tween_names::SameIgnoringCase(path->pathName, name)) loose = path;
  }
  if (loose) return loose->Points();
  Log::Write("Tween path \"" + std::string(name) + "\" is not in the loaded scenes");
  return {};
}

}  // namespace engine
