#pragma once

#include "platform/core/Component.h"

namespace engine {

// Settings for a whole branch of the UI: its alpha multiplies everything drawn below it, and it
// can make the branch's buttons inert or let presses pass through it.
class CanvasGroup : public Behaviour {
  ENGINE_COMPONENT(CanvasGroup)

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Groups above this one have no say below it.
  bool ignoreParentGroups = false;
};

}  // namespace engine
