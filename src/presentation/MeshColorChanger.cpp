/*
 * Moves the emission colour of a shared material towards a target that a coroutine replaces on a
 * timer. Start copies the gradients' key colours into allColors_ and launches ColorFlowEffects,
 * which uses TakeTarget to choose from that table. Update does the blending, and the two meet only
 * in currentTargetColor_.
 */
#include "presentation/MeshColorChanger.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/GlmConvert.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"

namespace game {

void MeshColorChanger::Start() {
  allColors_.clear();
  colorArrayIndex_ = 0;
  for (size_t i = 0; i < allColorGradients.size(); ++i) {
    const auto& keys = allColorGradients[i].colorKeys();
    if (keys.empty()) {
      engine::Log::Write("MeshColorChanger on " + gameObject()->name() + ": gradient " +
                         std::to_string(i) + " has no colour keys; it is left out");
      // Skipping keeps each list in allColors_ non-empty, which front() and TakeTarget rely on.
      // Later gradients move down, so indexes here can differ from the authored ones.
      continue;
    }
    std::vector<engine::Color>& colors = allColors_.emplace_back();
    for (const auto& key : keys) colors.push_back(key.color);
  }
  if (allColors_.empty()) {
    engine::Log::Write("MeshColorChanger on " + gameObject()->name() +
                       ": no colour gradients; the colours stay as they are");
    return;
  }
  if (!buildingsMat)
    engine::Log::Write("MeshColorChanger on " + gameObject()->name() +
                       ": no buildings material; nothing to colour");
  currentTargetColor_ = allColors_.front().front();
  StartCoroutine(ColorFlowEffects());
}

void MeshColorChanger::Update() {
  if (!buildingsMat || allColors_.empty()) return;
  const engine::Color now =
      engine::ToEngine(buildingsMat->GetColor(engine::Material::kEmissionColor));
  // At 5 per second a 1/60 s frame covers about 8% of the gap. A 0.3 s frame gives 1.5, cut to 1
  // so the colour lands on the target instead of passing it.
  const float step = engine::Mathf::Clamp01(engine::Time::deltaTime() * buildingColorChangingSpeed);
  buildingsMat->SetColor(engine::Material::kEmissionColor,
                         engine::ToGlm(engine::Color::Lerp(now, currentTargetColor_, step)));
}

void MeshColorChanger::TakeTarget() {
  const int gradients = static_cast<int>(allColors_.size());
  if (selectedGradientNumber > gradients - 1 || selectedGradientNumber < 0) {
    engine::Log::Write("you have set invalid Gradient. Total Gradients are : " +
                       std::to_string(selectedGradientNumber));
    selectedGradientNumber = 0;
  }
  const auto& colors = allColors_[static_cast<size_t>(selectedGradientNumber)];
  // selectedGradientNumber is public and can change during a wait, so the key index is checked
  // against the list now in use.
  if (colorArrayIndex_ < 0 || colorArrayIndex_ >= static_cast<int>(colors.size()))
    colorArrayIndex_ = 0;
  currentTargetColor_ = colors[static_cast<size_t>(colorArrayIndex_)];
}

engine::Coroutine MeshColorChanger::ColorFlowEffects() {
  selectedGradientNumber = engine::Random::Range(0, static_cast<int>(allColors_.size()));
  engine::Log::Write("color Array Index : " + std::to_string(colorArrayIndex_) +
                     " And gradient : " + std::to_string(selectedGradientNumber));
  for (;;) {
    if (isArcadeMode) {
      co_await engine::WaitForSeconds{buildingColorChangingDelayArcade};
      TakeTarget();
      ++colorArrayIndex_;
      // After key 2 of a three-key gradient the index becomes 3, so it restarts at 0 in the next
      // gradient. Past the last gradient the number stays too high until the next TakeTarget sets
      // it to 0.
      if (colorArrayIndex_ >
          static_cast<int>(allColors_[static_cast<size_t>(selectedGradientNumber)].size()) - 1) {
        colorArrayIndex_ = 0;
        ++selectedGradientNumber;
      }
      co_await engine::NextFrame{};
    } else if (isStoryMode) {
      co_await engine::WaitForSeconds{buildingColorChangingDelayStory};
      TakeTarget();
      co_await engine::NextFrame{};
      co_return;
    } else {
      engine::Log::Write("Error Please Enable any one mode arcade or story");
      // Without this wait the loop would never give control back while both modes are off.
      co_await engine::NextFrame{};
    }
  }
}

}  // namespace game
