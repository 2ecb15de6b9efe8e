/*
 * Records where a moving object has been and turns those points into strips for the frame.
 * LateUpdate passes game time to Sample, which drops expired points and may add one; AppendTo
 * later measures ages against the time of that last Sample. The points stay in order of birth, and
 * startsStreak marks where one strip ends and the next begins.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/GlmConvert.h"

namespace engine {

void TrailRenderer::Clear() {
  points_.value.clear();
}

Vector3 TrailRenderer::GetPosition(int index) const {
  const auto& points = points_.value;
  if (index < 0 || index >= static_cast<int>(points.size())) return Vector3::zero();
  return ToEngine(points[static_cast<std::size_t>(index)].position);
}

void TrailRenderer::Sample(float now) {
  now_.value = now;
  std::vector<Point>& points = points_.value;
  // Birth order puts the expired points at the front. With a time of 5, a point born at 1 is
  // dropped at 6, since 5 < 5 is false.
  const auto firstAlive = std::find_if(points.begin(), points.end(),
                                       [&](const Point& p) { return now - p.born < time; });
  points.erase(points.begin(), firstAlive);
  if (!points.empty()) points.front().startsStreak = true;

  // The old flag is saved and the new one stored before the early returns, so a pause in emitting
  // is remembered and the next point starts a new streak.
  const bool wasEmitting = wasEmitting_.value;
  wasEmitting_.value = emitting;
  if (!emitting || !transform()) return;
  const glm::vec3 position = ToGlm(transform()->position());
  if (wasEmitting && glm::distance(lastSample_.value, position) < minVertexDistance) return;
  // A streak starts when emitting starts, or when the old one has run out.
  points.push_back({position, now, !wasEmitting || points.empty()});
  lastSample_.value = position;
}

void TrailRenderer::AppendTo(std::vector<FrameTrail>& out, std::size_t& used) const {
  const std::vector<Point>& points = points_.value;
  if (points.empty() || time <= 0.0f) return;
  const int layer = gameObject() ? gameObject()->layer() : 0;
  const glm::vec4 start = ToGlm(startColor);
  const glm::vec4 end = ToGlm(endColor);
  auto pointAt = [&](const glm::vec3& position, float age) {
    // With a time of 5, an age of 2.5 gives t = 0.5, halfway between the start and end width and
    // colour.
    const float t = std::clamp(age / time, 0.0f, 1.0f);
    return TrailPoint{position, startWidth + (endWidth - startWidth) * t,
                      start + (end - start) * t};
  };
  FrameTrail* strip = nullptr;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].startsStreak || !strip) {
      // A strip from an earlier frame is reused if there is one, which keeps its points' capacity.
      if (used == out.size()) out.emplace_back();
      strip = &out[used++];
      strip->points.clear();
      strip->layer = layer;
    }
    strip->points.push_back(pointAt(points[i].position, now_.value - points[i].born));
  }
  // While emitting, the newest streak reaches the object itself.
  if (emitting && wasEmitting_.value && transform()) {
    // strip is set here, because points is not empty and its first pass always picks a strip. A
    // head on top of the last point is left out to avoid a segment of no length.
    const glm::vec3 head = ToGlm(transform()->position());
    if (glm::distance(head, strip->points.back().position) > 1e-5f)
      strip->points.push_back(pointAt(head, 0.0f));
  }
}

void TrailRenderer::OnEnable() {
  EnabledList<TrailRenderer>::Add(this);
  // A trail starts where its object appears, not where it was last seen.
  Clear();
  // Makes the next emitting Sample place a point whatever the distance from lastSample_.
  wasEmitting_.value = false;
}

void TrailRenderer::OnDisable() {
  EnabledList<TrailRenderer>::Remove(this);
}

void TrailRenderer::LateUpdate() {
  Sample(Time::time());
}

}  // namespace engine
