#pragma once

#include <string>

namespace engine {

// One input-driven axis of the orbit rig, in one of two ways.
// - Speed-driven (unitsPerScreenDrag 0): input in [-1, 1] asks for a speed up to maxSpeed; the
//   axis accelerates toward it and decelerates when the input drops, so a drag starts and ends
//   smoothly, and it never moves faster than maxSpeed units per second.
// - Drag-driven (unitsPerScreenDrag > 0): the value follows the pointer's travel, a drag across
//   the whole screen (its width for "Mouse X", its height otherwise) moving it that many units,
//   at once and with no momentum, so the view stops where the finger stops.
struct FreeLookAxis {
  float value = 0.0f;
  float minValue = -180.0f;
  float maxValue = 180.0f;
  bool wrap = true;           // leaving one end enters at the other (angles), else clamped
  float maxSpeed = 300.0f;    // units per second at full input
  float accelTime = 0.1f;     // seconds from rest to full speed
  float decelTime = 0.1f;     // seconds from full speed to rest
  std::string inputAxisName;  // read while the pointer is held
  bool invertInput = false;
  float inputAxisValue = 0.0f;  // the input of the last update, clamped to [-1, 1]
  float unitsPerScreenDrag = 0.0f;

  // The horizontal axis: degrees, wrapping.
  static FreeLookAxis Horizontal();
  // The vertical axis: 0 on the bottom orbit, 1 on the top one.
  static FreeLookAxis Vertical();

  // Advances the axis by dt seconds under `input` (clamped to [-1, 1]).
  void Update(float input, float dt);
  // Drag-driven: moves the value by `screens` (the pointer's travel over the screen's size).
  void Drag(float screens);
  // Moves the value by `units` at once, kept in range, with no momentum.
  void Shift(float units);
  // Signed speed in units per second after the last update.
  float speed() const { return speed_; }
  // Stops the axis at once (a warp of the view, a new target).
  void Stop() { speed_ = 0.0f; }

 private:
  // Wraps or clamps the value into its range.
  void Keep();
  float speed_ = 0.0f;
};

}  // namespace engine
