#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/EnabledList.h"
#include "platform/render/FrameTrail.h"

namespace engine {

// A streak behind a moving object: while emitting, the object's position is sampled each
// frame it has moved at least `minVertexDistance`; every point lives `time` seconds of game
// time. The width and colour go from start (at the object) to end (at the oldest point) with
// a point's age. Switching emitting off leaves the trail to fade; switching it on again starts
// a new streak rather than joining the old one.
class TrailRenderer final : public Component {
  ENGINE_COMPONENT(TrailRenderer)

  float time = 5.0f;
  float startWidth = 1.0f;
  float endWidth = 0.0f;
  Color startColor = Color::white();
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance = 0.1f;
  bool emitting = true;

  // Removes every point.
  void Clear();
  // The points alive, oldest first (the object's own position is not among them).
  int positionCount() const { return static_cast<int>(points_.value.size()); }
  Vector3 GetPosition(int index) const;

  // Samples the object's position at `now` seconds of game time and drops old points (the
  // engine does this every frame).
  void Sample(float now);
  // Adds the trail's strips to a frame, oldest point first; `used` counts the strips of
  // `out` in use, whose point storage is reused.
  void AppendTo(std::vector<FrameTrail>& out, std::size_t& used) const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  friend class EnabledList<TrailRenderer>;

  struct Point {
    glm::vec3 position{0.0f};
    float born = 0.0f;
    bool startsStreak = false;  // not joined to the point before
  };

  EnabledSlot listSlot_;
  FreshOnCopy<std::vector<Point>> points_;
  FreshOnCopy<float> now_;
  FreshOnCopy<glm::vec3> lastSample_;
  FreshOnCopy<bool> wasEmitting_;
};

}  // namespace engine
