#pragma once

#include "platform/core/Component.h"

namespace engine {

// Marks a menu or pop-up that takes the whole screen's input while it is shown: every press,
// on its elements or beside them, belongs to the UI, and the 3D view behind it (the aim, the
// camera rig) takes none. A press already aiming when it opens is taken away without a release.
class Panel : public Behaviour {
  ENGINE_COMPONENT(Panel)

  void OnEnable() override;
  void OnDisable() override;

  // A panel is shown: active, enabled and under an active canvas.
  static bool AnyOpen();
};

}  // namespace engine
