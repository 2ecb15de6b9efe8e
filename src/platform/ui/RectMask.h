#pragma once

#include "platform/core/Component.h"

namespace engine {

// Clips the drawing of everything below this object to its rectangle; presses outside the
// rectangle do not reach the elements below it either. Masks inside masks clip to both.
class RectMask : public Behaviour {
  ENGINE_COMPONENT(RectMask)
};

}  // namespace engine
