#pragma once

#include "platform/core/Component.h"

namespace game {

// Turns its object about the vertical axis through its own position while the pointer drags
// it: a press whose ray from the main camera first meets one of this object's colliders takes
// hold until the release. Turns only while the player has control.
class PlayerRotater : public engine::Behaviour {
  ENGINE_COMPONENT(PlayerRotater)

  // Degrees per second for each unit of the horizontal pointer axis.
  float rotSpeed = 50.0f;

  bool dragging() const { return dragging_; }

  void Update() override;

 private:
  // Whether the ray through `pixel` from the main camera meets this object first.
  bool UnderPointer(float x, float y) const;

  bool dragging_ = false;
};

}  // namespace game
