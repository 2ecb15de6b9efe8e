/*
 * Channels turn the progress of a tween into changes of a transform or a number. Begin must run
 * before Apply: it records the starting state and returns false when there is nothing to move
 * toward. Progress may leave 0 to 1 where a curve overshoots, and most channels follow it there.
 * Vector, path and number channels write computed values, while the offset and rotation channels
 * add only the change since their last Apply, so several of those can share one transform.
 */
#include "platform/tween/TweenChannels.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace engine {

// hasEndObject_ records that an object was given. Once the object is destroyed endObject_ reads as
// empty, just as if none had been given, and Begin must tell the two apart.
VectorToChannel::VectorToChannel(Transform& target, TransformProperty property, const Vector3& end,
                                 AxisMask axes, Ref<GameObject> endObject)
    : target_(&target),
      property_(property),
      end_(end),
      axes_(axes),
      endObject_(endObject),
      hasEndObject_(static_cast<bool>(endObject)) {}

Vector3 VectorToChannel::Read() const {
  switch (property_) {
    case TransformProperty::Position:
      return target_->position();
    case TransformProperty::LocalPosition:
      return target_->localPosition();
    case TransformProperty::LocalScale:
      return target_->localScale();
  }
  return {};
}

void VectorToChannel::Write(const Vector3& value) const {
  switch (property_) {
    case TransformProperty::Position:
      target_->SetPosition(value);
      break;
    case TransformProperty::LocalPosition:
      target_->SetLocalPosition(value);
      break;
    case TransformProperty::LocalScale:
      target_->SetLocalScale(value);
      break;
  }
}

// The end object is read once, here, so the tween heads for where it is at this moment and does
// not follow it afterwards.
bool VectorToChannel::Begin() {
  start_ = Read();
  if (hasEndObject_) {
    if (!endObject_) return false;
    Transform* other = endObject_->transform();
    switch (property_) {
      case TransformProperty::Position:
        end_ = other->position();
        break;
      case TransformProperty::LocalPosition:
        end_ = other->localPosition();
        break;
      case TransformProperty::LocalScale:
        end_ = other->localScale();
        break;
    }
  }
  return true;
}

void VectorToChannel::Apply(float progress) {
  // Starts from the current value so that axes outside the mask keep what others gave them. A
  // masked x from 2 to 6 is 4 at progress 0.5 and 6.4 at 1.1.
  Vector3 value = Read();
  for (int i = 0; i < 3; ++i)
    if (axes_[i]) value[i] = Mathf::LerpUnclamped(start_[i], end_[i], progress);
  Write(value);
}

// Needs Begin to have set both ends. Axes outside the mask do not count: 3 on x and 4 on y give 5,
// however far off z is.
float VectorToChannel::Length() const {
  Vector3 d;
  for (int i = 0; i < 3; ++i)
    if (axes_[i]) d[i] = end_[i] - start_[i];
  return d.magnitude();
}

OffsetChannel::OffsetChannel(Transform& target, TransformProperty property, const Vector3& amount,
                             Space space)
    : target_(&target), property_(property), amount_(amount), space_(space) {}

bool OffsetChannel::Begin() {
  applied_ = Vector3::zero();
  return true;
}

// applied_ is the whole offset this channel has added so far. With an amount of 10, going from
// progress 0.3 to 0.5 adds only 2, so moves made by others in between survive.
void OffsetChannel::MoveTo(const Vector3& offset) {
  const Vector3 change = offset - applied_;
  applied_ = offset;
  if (property_ == TransformProperty::LocalScale)
    target_->SetLocalScale(target_->localScale() + change);
  else
    target_->Translate(change, space_);
}

void OffsetChannel::Apply(float progress) {
  MoveTo(amount_ * progress);
}

ShakeChannel::ShakeChannel(Transform& target, const Vector3& amount, Space space)
    : OffsetChannel(target, TransformProperty::Position, amount, space) {}

void ShakeChannel::Apply(float progress) {
  // At progress 1 the strength is 0, so MoveTo takes back the last offset and no shake remains. At
  // 0.75 an amount of 2 still gives up to 0.5 either way.
  const float strength = 1.0f - Mathf::Clamp01(progress);
  Vector3 offset;
  for (int i = 0; i < 3; ++i) offset[i] = amount_[i] * Random::Range(-1.0f, 1.0f) * strength;
  MoveTo(offset);
}

RotateByChannel::RotateByChannel(Transform& target, const Vector3& degrees, Space space)
    : target_(&target), degrees_(degrees), space_(space) {}

bool RotateByChannel::Begin() {
  applied_ = 0.0f;
  return true;
}

void RotateByChannel::Apply(float progress) {
  // In double and reduced to one turn: the changes of a long spin of many turns then add up
  // to the exact total instead of drifting.
  const double step = static_cast<double>(progress) - static_cast<double>(applied_);
  // fmod keeps the sign, and dropping full turns on an axis leaves the same orientation: a step of
  // -450 degrees becomes -90.
  applied_ = progress;
  Vector3 turn;
  for (int i = 0; i < 3; ++i)
    turn[i] = static_cast<float>(std::fmod(static_cast<double>(degrees_[i]) * step, 360.0));
  target_->Rotate(turn, space_);
}

RotateToChannel::RotateToChannel(Transform& target, bool local, const Vector3& eulerAngles,
                                 AxisMask axes, Ref<GameObject> endObject)
    : target_(&target),
      local_(local),
      euler_(eulerAngles),
      axes_(axes),
      endObject_(endObject),
      hasEndObject_(static_cast<bool>(endObject)) {}

bool RotateToChannel::Begin() {
  const Quaternion start = local_ ? target_->localRotation() : target_->rotation();
  Quaternion end;
  if (hasEndObject_) {
    if (!endObject_) return false;
    end = local_ ? endObject_->transform()->localRotation() : endObject_->transform()->rotation();
  } else {
    // Axes outside the mask keep their starting angle.
    Vector3 euler = start.eulerAngles();
    for (int i = 0; i < 3; ++i)
      if (axes_[i]) euler[i] = euler_[i];
    end = Quaternion::Euler(euler);
  }
  // The turn from start to end, the short way round.
  Quaternion turn = (end * Quaternion::Inverse(start)).normalized();
  // A quaternion and its negative are the same rotation. A w of -0.5 would read as 240 degrees;
  // negated to 0.5 it is 120 degrees the other way.
  if (turn.w < 0.0f) turn = {-turn.x, -turn.y, -turn.z, -turn.w};
  const float sinHalf = std::sqrt(std::max(0.0f, 1.0f - turn.w * turn.w));
  applied_ = 0.0f;
  // With almost no turn the axis cannot be computed without dividing by nearly 0. The angle is 0,
  // so any unit axis will do.
  if (sinHalf < 1e-6f) {
    angle_ = 0.0f;
    axis_ = Vector3::up();
    return true;
  }
  angle_ = 2.0f * std::acos(std::min(1.0f, turn.w)) * Mathf::Rad2Deg;
  axis_ = Vector3{turn.x, turn.y, turn.z} / sinHalf;
  return true;
}

// The step is multiplied on the left because the turn was built as end times inverse start, so the
// full turn applied to the start gives the end.
void RotateToChannel::Apply(float progress) {
  const float angle = angle_ * progress;
  const Quaternion step = Quaternion::AngleAxis(angle - applied_, axis_);
  applied_ = angle;
  if (local_)
    target_->SetLocalRotation(step * target_->localRotation());
  else
    target_->SetRotation(step * target_->rotation());
}

PathChannel::PathChannel(Transform& target, std::vector<Vector3> points, bool fromCurrent,
                         bool orient, bool local)
    : target_(&target),
      points_(std::move(points)),
      fromCurrent_(fromCurrent),
      orient_(orient),
      local_(local) {}

bool PathChannel::Begin() {
  // Works on a copy, so that points_ stays as given. The current position is added only when the
  // path does not already start there, which avoids a first stretch of no length.
  std::vector<Vector3> points = points_;
  const Vector3 here = local_ ? target_->localPosition() : target_->position();
  if (fromCurrent_ && (points.empty() || Vector3::Distance(points.front(), here) > 1e-4f))
    points.insert(points.begin(), here);
  if (points.empty()) return false;
  curve_ = PathCurve(std::move(points));
  return true;
}

void PathChannel::Apply(float progress) {
  progress = Mathf::Clamp01(progress);
  const Vector3 p = curve_.PointAt(progress);
  if (local_)
    target_->SetLocalPosition(p);
  else
    target_->SetPosition(p);
  if (!orient_) return;
  constexpr float kLook = 0.01f;
  // Looks 0.01 ahead, or back when that would pass the end: at 0.995 it compares with 0.985.
  const Vector3 direction = progress + kLook <= 1.0f ? curve_.PointAt(progress + kLook) - p
                                                     : p - curve_.PointAt(progress - kLook);
  // Points that coincide give no direction, so the rotation stays as it was.
  if (direction.sqrMagnitude() < 1e-10f) return;
  const Quaternion facing = Quaternion::LookRotation(direction);
  if (local_)
    target_->SetLocalRotation(facing);
  else
    target_->SetRotation(facing);
}

FloatChannel::FloatChannel(std::function<float()> getter, float from, float to,
                           std::function<void(float)> setter)
    : getter_(std::move(getter)), from_(from), to_(to), setter_(std::move(setter)) {}

bool FloatChannel::Begin() {
  // Read at the beginning, so the tween sets out from the value current at that time.
  if (getter_) from_ = getter_();
  return true;
}

void FloatChannel::Apply(float progress) {
  if (setter_) setter_(Mathf::LerpUnclamped(from_, to_, progress));
}

}  // namespace engine
