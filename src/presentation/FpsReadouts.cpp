/*
 * Measures the frame rate in two ways and lets F3 show or hide the result. TextFPSCounter averages
 * whole frames over half-second windows, while FPSDisplay blends each frame into a running frame
 * time and draws it as a label. FpsReadoutToggle keeps the choice in a static, so it outlives any
 * one toggle object.
 */
#include "presentation/FpsReadouts.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Text.h"

namespace game {

void TextFPSCounter::Start() {
  if (!text) {
    text = gameObject()->GetComponent<engine::Text>();
    show = true;
  }
}

void TextFPSCounter::Update() {
  ++framesCount;
  framesTime += engine::Time::unscaledDeltaTime();
  // The rate is an average over the window, not one frame's value: 30 frames in 0.51 s read as
  // 58.82 FPS, in green.
  if (framesTime <= 0.5f) return;
  if (engine::Text* label = text.get()) {
    if (show) {
      const float rate = static_cast<float>(framesCount) / framesTime;
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.2f FPS", static_cast<double>(rate));
      label->text = buffer;
      // Exactly 55 is yellow and exactly 30 is red.
      label->color = rate > 55.0f   ? engine::Color::green()
                     : rate > 30.0f ? engine::Color::yellow()
                                    : engine::Color::red();
    } else {
      label->text.clear();
    }
  }
  framesCount = 0;
  framesTime = 0.0f;
}

void FPSDisplay::Update() {
  deltaTime += (engine::Time::deltaTime() - deltaTime) * 0.1f;
  framesTime += engine::Time::unscaledDeltaTime();
}

std::string FPSDisplay::Label() const {
  // Before the first Update the frame time is 0, which cannot be divided by.
  const long rate = deltaTime > 0.0f ? std::lround(1.0f / deltaTime) : 0;
  return " (" + std::to_string(rate) + " fps)";
}

void FPSDisplay::OnGUI() {
  const int height = engine::Screen::height() / 50;
  engine::GUIStyle style;
  style.alignment = engine::TextAnchor::UpperCenter;
  style.fontSize = height;
  style.normal.textColor = engine::Color(1, 0, 0, 1);
  engine::GUI::Label(
      {0.0f, 0.0f, static_cast<float>(engine::Screen::width()), static_cast<float>(height)},
      Label(), style);
}

void FpsReadoutToggle::Start() {
  if (readouts) readouts->SetActive(shown);
}

void FpsReadoutToggle::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::F3)) return;
  shown = !shown;
  if (readouts) readouts->SetActive(shown);
}

}  // namespace game
