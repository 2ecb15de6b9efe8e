#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/CharacterRig.h"
#include "platform/core/GameObject.h"

namespace anim_test {

// The lowest world height of a body part's shape (spheres and capsules as ellipsoids, boxes
// by their corners).
inline float LowestPoint(const engine::GameObject& part, const engine::BodyPart& description) {
  const engine::Matrix4x4 m = part.transform()->localToWorldMatrix();
  const auto at = [&](float x, float y, float z) { return m.MultiplyPoint({x, y, z}).y; };
  // Height spread of a unit-diameter ellipsoid under this transform.
  const float reach =
      0.5f * std::sqrt(m.m[0][1] * m.m[0][1] + m.m[1][1] * m.m[1][1] + m.m[2][1] * m.m[2][1]);
  switch (description.primitive) {
    case engine::PrimitiveType::Sphere:
      return at(0, 0, 0) - reach;
    case engine::PrimitiveType::Capsule:
    case engine::PrimitiveType::Cylinder:
      return std::min(at(0, 0.5f, 0), at(0, -0.5f, 0)) - reach;
    default: {
      float lowest = at(-0.5f, -0.5f, -0.5f);
      for (int i = 1; i < 8; ++i)
        lowest =
            std::min(lowest, at(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
      return lowest;
    }
  }
}

struct Heights {
  float lowest = 1e9f;      // lowest point of the whole body
  float lowestFoot = 1e9f;  // lowest point of either shoe
  float highest = -1e9f;    // highest point of the whole body
  std::string lowestPart;
};

inline Heights Measure(const engine::GameObject& character) {
  Heights h;
  engine::CharacterRigBuilder::ForEachPart(
      character, [&](engine::GameObject& part, const engine::BodyPart& description) {
        const float low = LowestPoint(part, description);
        if (low < h.lowest) {
          h.lowest = low;
          h.lowestPart = description.name;
        }
        if (description.colorSlot == "shoes") h.lowestFoot = std::min(h.lowestFoot, low);
        const engine::Vector3 centre = part.transform()->position();
        h.highest = std::max(h.highest, centre.y + (centre.y - low));
      });
  return h;
}

}  // namespace anim_test
