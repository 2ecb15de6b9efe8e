/*
 * Moves one axis value either by a speed that ramps toward the input (Update) or by direct steps
 * (Drag, which goes through Shift). Both routes end in Keep, which brings the value back into
 * range.
 */
#include "platform/camera/FreeLookAxis.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

FreeLookAxis FreeLookAxis::Horizontal() {
  FreeLookAxis axis;
  axis.inputAxisName = "Mouse X";
  return axis;
}

FreeLookAxis FreeLookAxis::Vertical() {
  FreeLookAxis axis;
  axis.value = 0.5f;
  axis.minValue = 0.0f;
  axis.maxValue = 1.0f;
  axis.wrap = false;
  axis.maxSpeed = 2.0f;
  axis.accelTime = 0.2f;
  axis.decelTime = 0.1f;
  axis.inputAxisName = "Mouse Y";
  // Dragging up lowers the camera, so the view tilts up with the finger.
  axis.invertInput = true;
  return axis;
}

void FreeLookAxis::Update(float input, float dt) {
  if (!std::isfinite(input)) input = 0.0f;
  inputAxisValue = Mathf::Clamp(invertInput ? -input : input, -1.0f, 1.0f);
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;

  const float top = std::max(maxSpeed, 0.0f);
  const float target = inputAxisValue * top;
  // Speeding up (or reversing) uses the acceleration time, slowing down the deceleration time.
  const bool slowing = std::fabs(target) < std::fabs(speed_) &&
                       (target == 0.0f || (target > 0.0f) == (speed_ > 0.0f));
  // With maxSpeed 300, accelTime 0.1 and dt 0.02 the speed changes by up to 60 per call, so full
  // speed takes five calls. A time of 0 jumps straight to the target.
  const float time = slowing ? decelTime : accelTime;
  speed_ = time > 0.0f ? Mathf::MoveTowards(speed_, target, top / time * dt) : target;
  // A lowered maximum applies at once.
  speed_ = Mathf::Clamp(speed_, -top, top);

  value += speed_ * dt;
  Keep();
}

void FreeLookAxis::Drag(float screens) {
  if (!std::isfinite(screens)) screens = 0.0f;
  Shift((invertInput ? -screens : screens) * unitsPerScreenDrag);
}

void FreeLookAxis::Shift(float units) {
  // Cleared before the check, so even a non-finite step ends the momentum.
  speed_ = 0.0f;
  if (!std::isfinite(units)) return;
  value += units;
  Keep();
}

void FreeLookAxis::Keep() {
  const float range = maxValue - minValue;
  if (wrap && range > 0.0f) {
    // In a range of -180 to 180, 190 becomes -170; the speed is kept.
    value = minValue + Mathf::Repeat(value - minValue, range);
  } else if (value < minValue || value > maxValue) {
    value = Mathf::Clamp(value, minValue, maxValue);
    speed_ = 0.0f;
  }
}

}  // namespace engine
