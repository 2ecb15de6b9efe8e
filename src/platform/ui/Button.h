#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/ClickEvent.h"

namespace engine {

class Graphic;

// The tints of a button's graphic in each of its states, cross-faded over fadeDuration
// seconds of real time.
struct ColorBlock {
  Color normalColor = Color::white();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};

// A press and a release over the same button is a click: the event system then calls onClick.
class Button : public Behaviour {
  ENGINE_COMPONENT(Button)

  enum class State { Normal, Pressed, Disabled };

  bool interactable = true;
  // The graphic that shows the state; the Graphic on this object when not set.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;
  ClickEvent onClick;

  Graphic* graphic() const;
  // Interactable itself and under no canvas group that makes its branch inert.
  bool IsInteractable() const;
  State state() const { return state_; }

  // Event system: the state for this frame, and the click.
  void UpdateState(State state, float unscaledDeltaTime);
  void Click();

 private:
  Color TintFor(State state) const;

  State state_ = State::Normal;
  Color fadeFrom_ = Color::white();
  float fadeTime_ = 0.0f;
  bool stateShown_ = false;
};

}  // namespace engine
