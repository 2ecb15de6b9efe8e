/*
 * Builds meshes from placed and tinted primitives and checks the merged result. The Add calls
 * transform a part and append it, returning the builder so that calls can be chained, and Build
 * turns what has gathered into a named mesh. Orientation and volume are measured with the helpers
 * from MeshChecks.h.
 */
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "MeshChecks.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Primitives.h"

namespace {

using engine::MeshBuilder;

TEST(MeshBuilder, MergesPlacedTintedPartsIntoOneMesh) {
  const glm::vec4 trunk(0.4f, 0.25f, 0.1f, 1.0f);
  const glm::vec4 leaves(0.2f, 0.7f, 0.2f, 1.0f);
  MeshBuilder builder;
  builder.AddCylinder(MeshBuilder::Trs({0, 0.5f, 0}, {1, 0, 0, 0}, {0.3f, 0.5f, 0.3f}), trunk)
      .AddCone(MeshBuilder::Trs({0, 1.75f, 0}, {1, 0, 0, 0}, {1.5f, 1.5f, 1.5f}), leaves);
  const engine::Mesh tree = builder.Build("Tree");

  const auto cylinder = engine::Primitives::Cylinder();
  const auto cone = engine::Primitives::Cone();
  ASSERT_EQ(tree.Vertices().size(), cylinder.Vertices().size() + cone.Vertices().size());
  EXPECT_EQ(tree.TriangleCount(), cylinder.TriangleCount() + cone.TriangleCount());
  EXPECT_EQ(tree.Name(), "Tree");
  // The cylinder reaches 1 above and below its centre, so at scale 0.5 around y = 0.5 it spans 0
  // to 1. The cone's top is 1.75 + 1.5 * 0.5 = 2.5 and its radius 1.5 * 0.5 = 0.75.
  EXPECT_NEAR(tree.Bounds().min.y, 0.0f, 1e-5f);
  EXPECT_NEAR(tree.Bounds().max.y, 2.5f, 1e-5f);
  EXPECT_NEAR(tree.Bounds().max.x, 0.75f, 1e-5f);
  // Parts keep the order in which they were added.
  EXPECT_EQ(tree.Vertices().front().color, trunk);
  EXPECT_EQ(tree.Vertices().back().color, leaves);
  EXPECT_EQ(render_test::CountTrianglesFacingAwayFromNormals(tree), 0u);
}

// Normals follow non-uniform scales and rotations; a mirroring scale keeps triangles outward.
TEST(MeshBuilder, KeepsSurfacesFacingOutUnderAnyPlacement) {
  const glm::quat tilted = glm::angleAxis(glm::radians(35.0f), glm::normalize(glm::vec3(1, 2, 0)));
  // volumeScale is the absolute product of the three scales: 3 * 0.5 * 1 = 1.5, and 1 * 1 * 2 = 2
  // for the mirror, whose triangles must be rewound to keep the volume positive.
  const struct {
    const char* name;
    glm::mat4 transform;
    float volumeScale;
  } cases[] = {
      {"stretched", MeshBuilder::Trs({1, 2, 3}, tilted, {3.0f, 0.5f, 1.0f}), 1.5f},
      {"mirrored", MeshBuilder::Trs({0, 0, 0}, {1, 0, 0, 0}, {-1.0f, 1.0f, 2.0f}), 2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::Mesh sphere = engine::Primitives::Sphere();
    const engine::Mesh placed = MeshBuilder().AddSphere(c.transform).Build("Placed");
    EXPECT_EQ(render_test::CountTrianglesFacingAwayFromNormals(placed), 0u);
    EXPECT_NEAR(render_test::SignedVolume(placed),
                render_test::SignedVolume(sphere) * c.volumeScale, 1e-3f);
  }
}

TEST(MeshBuilder, MultipliesTheTintIntoExistingVertexColours) {
  engine::Mesh coloured = MeshBuilder().AddBox(glm::mat4(1.0f), {1, 0.5f, 1, 1}).Build("A");
  const engine::Mesh tinted =
      MeshBuilder().Add(coloured, glm::mat4(1.0f), {0.5f, 1, 1, 0.5f}).Build("B");
  // Each channel is a product: 1 * 0.5, 0.5 * 1, 1 * 1 and 1 * 0.5.
  for (const auto& v : tinted.Vertices()) ASSERT_EQ(v.color, glm::vec4(0.5f, 0.5f, 1, 0.5f));

  MeshBuilder builder;
  builder.AddQuad(glm::mat4(1.0f));
  builder.Clear();
  EXPECT_EQ(builder.VertexCount(), 0u);
  EXPECT_TRUE(builder.Build("Empty").Empty());
}

}  // namespace
