#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"

namespace engine {
class Material;
}

namespace game {

// Lets the glow of the scenery drift through the key colours of the authored gradients: a
// timed sequence picks a new target colour every so often, and each frame the emission colour
// of the shared buildings material moves part of the way towards it. Arcade mode walks every
// key of every gradient without end; story mode makes one change and stops.
class MeshColorChanger : public engine::Behaviour {
  ENGINE_COMPONENT(MeshColorChanger)

  // Approach rate towards the target, per second.
  float buildingColorChangingSpeed = 5.0f;
  // Seconds between target changes in arcade mode.
  float buildingColorChangingDelayArcade = 15.0f;
  // Seconds before the single change in story mode.
  float buildingColorChangingDelayStory = 15.0f;
  // The gradient in use; drawn at random when the flow starts.
  int selectedGradientNumber = 0;
  bool isArcadeMode = false;
  bool isStoryMode = false;
  std::vector<engine::Gradient> allColorGradients;
  std::shared_ptr<engine::Material> buildingsMat;

  void Start() override;
  void Update() override;

  engine::Coroutine ColorFlowEffects();

  const engine::Color& currentTargetColor() const { return currentTargetColor_; }
  int colorArrayIndex() const { return colorArrayIndex_; }

 private:
  // Sets the target to the current key, wrapping a gradient number past the last one to 0.
  void TakeTarget();

  std::vector<std::vector<engine::Color>> allColors_;
  engine::Color currentTargetColor_;
  int colorArrayIndex_ = 0;
};

}  // namespace game
