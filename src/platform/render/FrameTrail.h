#pragma once

#include <vector>

#include "platform/render/TrailPoint.h"

namespace engine {

// A strip through its points that turns to face the camera, alpha blended; oldest point first.
struct FrameTrail {
  std::vector<TrailPoint> points;
  int layer = 0;
};

}  // namespace engine
