#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

namespace game {

// An on-screen joystick drawn by the UI: a round `background` with a `handle` on it, both UI
// elements under a canvas. A press of the primary pointer that lands on the joystick's area
// takes hold; while held the handle follows the pointer, no further than `handleRange`
// background radii from the centre, and the axis is the handle's offset over that reach, each
// component from -1 to 1. An axis shorter than `deadZone` reads zero. Letting go centres the
// handle and zeroes the axis.
class Joystick : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> background;
  engine::Ref<engine::RectTransform> handle;
  float handleRange = 1.0f;
  float deadZone = 0.0f;

  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  engine::Vector2 Direction() const { return input_; }
  bool held() const { return held_; }

  void Start() override;
  void Update() override;

 protected:
  // Whether a press at `pixel` takes hold of this joystick.
  virtual bool Accepts(engine::Vector2 pixel);
  // The joystick took hold with a press at `pixel`, and let go.
  virtual void OnPress(engine::Vector2 pixel);
  virtual void OnRelease();
  // The background's centre and radius in pixels, from the latest layout.
  engine::Vector2 Centre();
  float Radius();

 private:
  void Follow(engine::Vector2 pixel);

  engine::Vector2 input_;
  bool held_ = false;
};

// A joystick that stays where it is placed: presses on its background take hold.
class FixedJoystick : public Joystick {
  ENGINE_COMPONENT(FixedJoystick)
};

// A joystick that comes to the finger: a press anywhere on its own element (the touch area)
// brings the background there; the background is hidden while nothing holds it.
class FloatingJoystick : public Joystick {
  ENGINE_COMPONENT(FloatingJoystick)

  void Start() override;

 protected:
  bool Accepts(engine::Vector2 pixel) override;
  void OnPress(engine::Vector2 pixel) override;
  void OnRelease() override;
};

}  // namespace game
