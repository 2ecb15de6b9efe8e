#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}

// Frame-rate read-outs for diagnostics, shown with the F3 key or the --fps flag.

namespace game {

// Writes the frame rate into a UI text about twice a second, coloured by how smooth it is.
class TextFPSCounter : public engine::Behaviour {
  ENGINE_COMPONENT(TextFPSCounter)

  engine::Ref<engine::Text> text;
  bool show = false;
  int framesCount = 0;
  float framesTime = 0.0f;

  void Start() override;
  void Update() override;
};

// A red label across the top of the screen with the smoothed frame rate.
class FPSDisplay : public engine::Behaviour {
  ENGINE_COMPONENT(FPSDisplay)

  // The smoothed frame time.
  float deltaTime = 0.0f;
  float framesTime = 0.0f;

  void Update() override;
  void OnGUI() override;

  // " (60 fps)" for a smoothed frame time of 1/60 s.
  std::string Label() const;
};

// Shows or hides the read-outs: F3 flips them, and the choice holds for the rest of the run.
class FpsReadoutToggle : public engine::Behaviour {
  ENGINE_COMPONENT(FpsReadoutToggle)

  // Whether the read-outs are up; the --fps flag raises it when the app starts.
  static inline bool shown = false;
  static void ResetStatics() { shown = false; }

  engine::Ref<engine::GameObject> readouts;

  void Start() override;
  void Update() override;
};

}  // namespace game
