#pragma once

#include <vector>

#include "platform/math/Color.h"

namespace engine {

// A colour ramp over [0, 1] made of colour keys and alpha keys, blended linearly.
class Gradient {
 public:
  struct ColorKey {
    Color color;
    float time = 0.0f;
  };
  struct AlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
  };

  Gradient() = default;
  Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys = {});

  Color Evaluate(float time) const;
  const std::vector<ColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<AlphaKey>& alphaKeys() const { return alphaKeys_; }

 private:
  std::vector<ColorKey> colorKeys_;
  std::vector<AlphaKey> alphaKeys_;
};

}  // namespace engine
