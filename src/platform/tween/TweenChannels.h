#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/TweenRunner.h"

namespace engine {

// The channels both tween façades build on. Moves and scales to a target are absolute on the
// axes they name; offsets (move-by, punches, shakes) and all rotations add each frame's change
// to the current state, so they combine with other tweens and with game code on the same
// transform.

using AxisMask = std::array<bool, 3>;
inline constexpr AxisMask kAllAxes{true, true, true};

enum class TransformProperty { Position, LocalPosition, LocalScale };

// Takes the named axes of a position or scale from their start values to `end` (or to the
// position or scale of `endObject`, read when the tween begins).
class VectorToChannel : public TweenChannel {
 public:
  VectorToChannel(Transform& target, TransformProperty property, const Vector3& end,
                  AxisMask axes = kAllAxes, Ref<GameObject> endObject = {});
  bool Begin() override;
  void Apply(float progress) override;
  bool Alive() const override { return static_cast<bool>(target_); }
  float Length() const override;

 private:
  Vector3 Read() const;
  void Write(const Vector3& value) const;

  Ref<Transform> target_;
  TransformProperty property_;
  Vector3 start_;
  Vector3 end_;
  AxisMask axes_;
  Ref<GameObject> endObject_;
  bool hasEndObject_;
};

// Adds `amount` × progress to the position (moved in `space`) or the local scale.
class OffsetChannel : public TweenChannel {
 public:
  OffsetChannel(Transform& target, TransformProperty property, const Vector3& amount,
                Space space = Space::Self);
  bool Begin() override;
  void Apply(float progress) override;
  bool Alive() const override { return static_cast<bool>(target_); }
  float Length() const override { return amount_.magnitude(); }

 protected:
  void MoveTo(const Vector3& offset);

  Ref<Transform> target_;
  TransformProperty property_;
  Vector3 amount_;
  Space space_;
  Vector3 applied_;
};

// Jitters the position around where it is by up to `amount` on each axis, less and less as
// the tween goes on, and back to rest at the end.
class ShakeChannel : public OffsetChannel {
 public:
  ShakeChannel(Transform& target, const Vector3& amount, Space space = Space::Self);
  void Apply(float progress) override;
};

// Turns by Euler degrees (per axis) in `space`.
class RotateByChannel : public TweenChannel {
 public:
  RotateByChannel(Transform& target, const Vector3& degrees, Space space);
  bool Begin() override;
  void Apply(float progress) override;
  bool Alive() const override { return static_cast<bool>(target_); }
  float Length() const override { return degrees_.magnitude(); }

 private:
  Ref<Transform> target_;
  Vector3 degrees_;
  Space space_;
  float applied_ = 0.0f;
};

// Turns the shortest way to a rotation: Euler angles (only the named axes change), or the
// rotation of `endObject`, read when the tween begins. World or local.
class RotateToChannel : public TweenChannel {
 public:
  RotateToChannel(Transform& target, bool local, const Vector3& eulerAngles,
                  AxisMask axes = kAllAxes, Ref<GameObject> endObject = {});
  bool Begin() override;
  void Apply(float progress) override;
  bool Alive() const override { return static_cast<bool>(target_); }
  float Length() const override { return angle_; }

 private:
  Ref<Transform> target_;
  bool local_;
  Vector3 euler_;
  AxisMask axes_;
  Ref<GameObject> endObject_;
  bool hasEndObject_;
  Vector3 axis_;
  float angle_ = 0.0f;
  float applied_ = 0.0f;
};

// Follows a curve through points, from the current position first when `fromCurrent` is set,
// turning to face along the way when `orient` is set.
class PathChannel : public TweenChannel {
 public:
  PathChannel(Transform& target, std::vector<Vector3> points, bool fromCurrent, bool orient,
              bool local);
  bool Begin() override;
  void Apply(float progress) override;
  bool Alive() const override { return static_cast<bool>(target_); }
  float Length() const override { return curve_.length(); }

 private:
  Ref<Transform> target_;
  std::vector<Vector3> points_;
  bool fromCurrent_;
  bool orient_;
  bool local_;
  PathCurve curve_{{}};
};

// Hands a value on its way from a start to an end to a setter. The start is given, or read
// from `getter` when the tween begins.
class FloatChannel : public TweenChannel {
 public:
  FloatChannel(std::function<float()> getter, float from, float to,
               std::function<void(float)> setter);
  bool Begin() override;
  void Apply(float progress) override;

 private:
  std::function<float()> getter_;
  float from_;
  float to_;
  std::function<void(float)> setter_;
};

}  // namespace engine
