#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/nav/NavMesh.h"

namespace engine::test {

struct Geometry {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
};

// A flat rectangle at height y.
inline Geometry Floor(glm::vec2 min, glm::vec2 max, float y = 0.0f) {
  return {{{min.x, y, min.y}, {min.x, y, max.y}, {max.x, y, max.y}, {max.x, y, min.y}},
          {0, 1, 2, 0, 2, 3}};
}

// A closed box between two corners.
inline Geometry Box(glm::vec3 min, glm::vec3 max) {
  Geometry g;
  for (int i = 0; i < 8; ++i)
    g.vertices.push_back(
        {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z});
  g.indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
               2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  return g;
}

// Horizontal distance from a point to a box footprint; negative inside it.
inline float Clearance(glm::vec3 p, glm::vec3 boxMin, glm::vec3 boxMax) {
  const float dx = std::max(boxMin.x - p.x, p.x - boxMax.x);
  const float dz = std::max(boxMin.z - p.z, p.z - boxMax.z);
  if (dx <= 0.0f && dz <= 0.0f) return std::max(dx, dz);
  return glm::length(glm::vec2(std::max(dx, 0.0f), std::max(dz, 0.0f)));
}

// A 20 x 20 m floor with a wall across its middle (x in [-3, 3], z in [-0.5, 0.5], 2 m high), and
// a separate 4 x 4 m island at x in [14, 18] that no path reaches.
struct WallScene {
  static constexpr glm::vec3 kWallMin{-3.0f, 0.0f, -0.5f};
  static constexpr glm::vec3 kWallMax{3.0f, 2.0f, 0.5f};

  static NavMesh Bake() {
    NavMesh mesh;
    const Geometry floor = Floor({-10.0f, -10.0f}, {10.0f, 10.0f});
    const Geometry island = Floor({14.0f, -2.0f}, {18.0f, 2.0f});
    const Geometry wall = Box(kWallMin, kWallMax);
    mesh.AddWalkable(floor.vertices, floor.indices);
    mesh.AddWalkable(island.vertices, island.indices);
    mesh.AddObstacle(wall.vertices, wall.indices);
    mesh.Bake();
    return mesh;
  }
};

// Bakes the wall scene once for all tests of a suite.
class WallSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    mesh_ = new NavMesh(WallScene::Bake());
    ASSERT_TRUE(mesh_->IsBaked()) << mesh_->Error();
  }
  static void TearDownTestSuite() {
    delete mesh_;
    mesh_ = nullptr;
  }
  static inline NavMesh* mesh_ = nullptr;
};

}  // namespace engine::test
