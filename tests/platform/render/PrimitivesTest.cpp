/*
 * Checks the built-in shapes and the rules a Mesh keeps when its geometry is set, copied or moved.
 * One parameterised suite runs the same normal, winding, uv and bounds checks over a table of
 * shapes, and separate tests cover what holds only for solids or only for flat shapes. The Mesh
 * tests use primitives as ready starting geometry.
 */
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include "MeshChecks.h"
#include "platform/render/Primitives.h"

namespace {

using engine::Mesh;
using engine::Primitives;
using engine::PrimitiveType;

// One row of the table: a shape and the corners of the box it must fill exactly, not merely fit
// into.
struct PrimitiveCase {
  PrimitiveType type;
  glm::vec3 min;
  glm::vec3 max;
};

constexpr float kPi = glm::pi<float>();

class PrimitiveShape : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveShape, HasUnitNormalsThatAgreeWithItsTriangles) {
  const Mesh mesh = Primitives::Create(GetParam().type);
  ASSERT_FALSE(mesh.Empty());
  EXPECT_EQ(mesh.Name(), Primitives::Name(GetParam().type));
  for (const engine::Vertex& v : mesh.Vertices()) {
    // ASSERT stops at the first bad vertex instead of reporting the same fault for each one.
    ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    ASSERT_EQ(v.color, glm::vec4(1.0f));
    ASSERT_GE(v.uv.x, 0.0f);
    ASSERT_LE(v.uv.x, 1.0f);
    ASSERT_GE(v.uv.y, 0.0f);
    ASSERT_LE(v.uv.y, 1.0f);
  }
  EXPECT_EQ(render_test::CountTrianglesFacingAwayFromNormals(mesh), 0u);
  EXPECT_EQ(render_test::CountDegenerateTriangles(mesh), 0u);
}

TEST_P(PrimitiveShape, FillsItsDocumentedBounds) {
  const Mesh mesh = Primitives::Create(GetParam().type);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(mesh.Bounds().min[axis], GetParam().min[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(mesh.Bounds().max[axis], GetParam().max[axis], 1e-4f) << "axis " << axis;
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveShape,
    ::testing::Values(
        PrimitiveCase{PrimitiveType::Cube, glm::vec3(-0.5f), glm::vec3(0.5f)},
        PrimitiveCase{PrimitiveType::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
        PrimitiveCase{PrimitiveType::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        PrimitiveCase{PrimitiveType::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        PrimitiveCase{PrimitiveType::Cone, glm::vec3(-0.5f), glm::vec3(0.5f)},
        PrimitiveCase{PrimitiveType::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        PrimitiveCase{PrimitiveType::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}}),
    [](const auto& info) { return std::string(Primitives::Name(info.param.type)); });

// A closed surface wound outwards encloses a positive volume close to the ideal shape's.
TEST(Primitives, SolidsAreClosedAndWoundOutwards) {
  // Ideal volumes for radius 0.5. The capsule is a cylinder of height 1 plus a full sphere made of
  // its two caps: 0.785 * (1 + 0.667), about 1.309.
  const struct {
    PrimitiveType type;
    float volume;
  } solids[] = {
      {PrimitiveType::Cube, 1.0f},
      {PrimitiveType::Sphere, 4.0f / 3.0f * kPi * 0.125f},
      {PrimitiveType::Capsule, kPi * 0.25f * (1.0f + 4.0f / 3.0f * 0.5f)},
      {PrimitiveType::Cylinder, kPi * 0.25f * 2.0f},
      {PrimitiveType::Cone, kPi * 0.25f / 3.0f},
  };
  for (const auto& solid : solids) {
    SCOPED_TRACE(Primitives::Name(solid.type));
    const float volume = render_test::SignedVolume(Primitives::Create(solid.type));
    // Flat triangles only approximate a curved surface, hence the 3 percent. Inward winding would
    // make the volume negative and fail by far.
    EXPECT_NEAR(volume, solid.volume, solid.volume * 0.03f);
  }
}

TEST(Primitives, FlatShapesFaceTheirDocumentedWay) {
  const Mesh plane = Primitives::Plane();
  for (const auto& v : plane.Vertices()) ASSERT_EQ(v.normal, glm::vec3(0, 1, 0));
  // The quad faces a camera that looks along +Z, and its uvs are not mirrored from there.
  const Mesh quad = Primitives::Quad();
  for (const auto& v : quad.Vertices()) {
    ASSERT_EQ(v.normal, glm::vec3(0, 0, -1));
    // Positions run from -0.5 to 0.5, so adding 0.5 gives uvs from 0 to 1; a mirrored u would be
    // 0.5 - x.
    EXPECT_NEAR(v.uv.x, v.position.x + 0.5f, 1e-6f);
    EXPECT_NEAR(v.uv.y, v.position.y + 0.5f, 1e-6f);
  }
}

TEST(Mesh, RejectsBrokenGeometryAndKeepsWhatItHad) {
  Mesh mesh = Primitives::Quad();
  const auto revision = mesh.Revision();
  std::vector<engine::Vertex> three(3);
  try {
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
    mesh.SetGeometry(three, {0, 1, 3});
    FAIL() << "an index past the vertices was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Mesh 'Quad'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("past the 3 vertices"), std::string::npos) << e.what();
  }
  // Two indices do not make a whole triangle.
  EXPECT_THROW(mesh.SetGeometry(three, {0, 1}), std::invalid_argument);
  // Both refusals must leave the quad's two triangles and its revision untouched; only the
  // accepted geometry below changes the revision.
  EXPECT_EQ(mesh.TriangleCount(), 2u);
  EXPECT_EQ(mesh.Revision(), revision);

  mesh.SetGeometry(three, {0, 1, 2});
  EXPECT_EQ(mesh.TriangleCount(), 1u);
  EXPECT_NE(mesh.Revision(), revision);
}

TEST(Mesh, CopiesAreDistinctMeshesForTheGpuCache) {
  const Mesh original = Primitives::Cube();
  const Mesh copy = original;
  EXPECT_NE(copy.Id(), original.Id());
  EXPECT_EQ(copy.Vertices().size(), original.Vertices().size());
  Mesh source = Primitives::Cube();
  const auto id = source.Id();
  // A move hands the id over together with the geometry, and the source gets a new one, so two
  // live meshes never share an id here.
  const Mesh moved = std::move(source);
  EXPECT_EQ(moved.Id(), id);
  EXPECT_NE(source.Id(), id);  // NOLINT(bugprone-use-after-move): the moved-from mesh is reset
  EXPECT_TRUE(source.Empty());
}

}  // namespace
