/*
 * Works out whether a button can be used, fades its graphic towards the tint of its state, and
 * raises the click. UpdateState carries the fade between calls: a new state restarts it and a
 * repeated one moves it on.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace engine {

Graphic* Button::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

bool Button::IsInteractable() const {
  if (!interactable) return false;
  for (Transform* t = transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      if (!group->interactable) return false;
      // The walk stops only after every group on this object has been checked, so a sibling group
      // can still block the button.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

Color Button::TintFor(State state) const {
  const Color& c = state == State::Pressed    ? colors.pressedColor
                   : state == State::Disabled ? colors.disabledColor
                                              : colors.normalColor;
  return c * colors.colorMultiplier;
}

void Button::UpdateState(State state, float unscaledDeltaTime) {
  Graphic* g = graphic();
  if (state != state_ || !stateShown_) {
    // Starting from the tint on show keeps an interrupted fade from jumping.
    fadeFrom_ = g ? g->tint() : Color::white();
    fadeTime_ = stateShown_ ? 0.0f : colors.fadeDuration;  // the first state shows at once
    state_ = state;
    stateShown_ = true;
  } else {
    fadeTime_ += unscaledDeltaTime;
  }
  if (!g) return;
  const float t = colors.fadeDuration > 0.0f ? fadeTime_ / colors.fadeDuration : 1.0f;
  g->SetTint(Color::Lerp(fadeFrom_, TintFor(state_), t));
}

void Button::Click() {
  // Checked again at the click itself, whatever state was last shown.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke(name());
}

}  // namespace engine
