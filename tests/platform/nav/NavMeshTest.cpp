/*
 * Checks navigation meshes end to end: geometry goes in through AddWalkable and AddObstacle, Bake
 * turns it into a surface, and FindNearest, FindPath and MoveAlongSurface are then asked about it.
 * The NavMeshWall tests share one wall scene baked once for the suite, so they must only query
 * mesh_ and leave it unchanged. The other tests build their own meshes, because they vary the
 * geometry or expect adding or baking to fail. Distances to obstacles are judged with Clearance,
 * which ignores height and is negative inside the box.
 */
#include "platform/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <string>

#include "NavScene.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

using test::Clearance;
using test::Geometry;
using test::WallScene;

using NavMeshWall = test::WallSceneTest;

TEST_F(NavMeshWall, PathGoesAroundTheObstacleKeepingTheAgentRadiusClear) {
  const glm::vec3 from{0.0f, 0.0f, -6.0f};
  const glm::vec3 to{0.0f, 0.0f, 6.0f};
  const NavPath path = mesh_->FindPath(from, to);
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the wall";
  EXPECT_LT(glm::distance(path.corners.front(), from), 0.05f);
  EXPECT_LT(glm::distance(path.corners.back(), to), 0.05f);

  const float radius = mesh_->Settings().agentRadius;
  float length = 0.0f;
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    const glm::vec3 a = path.corners[i - 1];
    const glm::vec3 b = path.corners[i];
    length += glm::distance(a, b);
    // Both corners of a segment can be clear while its middle cuts through the wall, so points
    // along the segment are sampled in steps of a hundredth.
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
      const glm::vec3 p = glm::mix(a, b, t);
      EXPECT_GT(Clearance(p, WallScene::kWallMin, WallScene::kWallMax), radius - 0.15f)
          << "segment " << i << " at t " << t;
    }
  }
  // Around the nearer end of the wall: 2 * sqrt(3.4^2 + 5.5^2) plus the wall's thickness.
  EXPECT_GT(length, 13.0f);
  // The formula gives 2 * 6.47 + 1 = 13.9, against 12 for the straight line: the lower bound
  // rejects a path through the wall, this one a needless detour.
  EXPECT_LT(length, 14.5f);
}

TEST_F(NavMeshWall, NearestPointSnapsToTheFloorAndOutOfTheObstacle) {
  // The query hangs 1 m above open floor, so the snap may change y but has to leave x and z alone.
  const std::optional<NavPoint> above = mesh_->FindNearest({2.0f, 1.0f, 5.0f});
  ASSERT_TRUE(above.has_value());
  EXPECT_NEAR(above->position.x, 2.0f, 1e-3f);
  EXPECT_NEAR(above->position.y, 0.0f, 0.05f);
  EXPECT_NEAR(above->position.z, 5.0f, 1e-3f);
  EXPECT_TRUE(mesh_->IsValid(above->poly));

  // This point is inside the wall, 0.4 m from its nearest face (Clearance is -0.4), so the answer
  // has to move sideways and not just down.
  const std::optional<NavPoint> inWall = mesh_->FindNearest({0.0f, 0.0f, 0.1f});
  ASSERT_TRUE(inWall.has_value());
  EXPECT_GT(Clearance(inWall->position, WallScene::kWallMin, WallScene::kWallMax), 0.2f);

  // The island ends at x = 18, so the default search range finds no surface near this point and
  // the result is empty.
  EXPECT_FALSE(mesh_->FindNearest({50.0f, 0.0f, 50.0f}).has_value());
  EXPECT_FALSE(mesh_->IsValid(0));
}

TEST_F(NavMeshWall, PathToACutOffIslandEndsAtTheClosestReachablePoint) {
  // The target is the middle of the island, which is on the mesh but not connected to the floor.
  // The path therefore stops near the floor's edge at x = 10, a little short of it because the
  // agent's radius is kept from the edge.
  const NavPath partial = mesh_->FindPath({0.0f, 0.0f, -6.0f}, {16.0f, 0.0f, 0.0f});
  ASSERT_EQ(partial.status, NavPathStatus::Partial);
  EXPECT_LT(partial.corners.back().x, 10.0f);
  EXPECT_GT(partial.corners.back().x, 9.0f);

  // A target with no mesh near it is a different case from an unreachable one: the status is
  // Invalid and there are no corners, so callers must check the status before reading
  // corners.back().
  const NavPath none = mesh_->FindPath({0.0f, 0.0f, -6.0f}, {50.0f, 0.0f, 50.0f});
  EXPECT_EQ(none.status, NavPathStatus::Invalid);
  EXPECT_TRUE(none.corners.empty());
}

TEST_F(NavMeshWall, MoveAlongSurfaceSlidesAlongTheObstacleInsteadOfEnteringIt) {
  const std::optional<NavPoint> start = mesh_->FindNearest({0.0f, 0.0f, -3.0f});
  ASSERT_TRUE(start.has_value());
  // The target is on the far side of the wall. The move has to end on the near side (z below -0.5)
  // yet keep its sideways part, which shows as x above 0.
  const NavPoint end = mesh_->MoveAlongSurface(*start, {1.0f, 0.0f, 3.0f});
  EXPECT_GT(Clearance(end.position, WallScene::kWallMin, WallScene::kWallMax), 0.2f);
  EXPECT_LT(end.position.z, -0.5f);
  EXPECT_GT(end.position.x, 0.0f) << "slid along the wall toward the target";
  EXPECT_TRUE(mesh_->IsValid(end.poly));

  // Polygon 0 marks a point that is not on the mesh; a move from it returns the starting position
  // unchanged.
  const NavPoint offMesh{{0.0f, 0.0f, 0.0f}, 0};
  EXPECT_EQ(mesh_->MoveAlongSurface(offMesh, {1.0f, 0.0f, 0.0f}).position, offMesh.position);
}

// Low obstacles under the climb height, obstacles the agent fits under and closed ones taller
// than the agent all carve the floor; a tall closed box must not leave its inside walkable.
class NavMeshObstacleHeight : public ::testing::TestWithParam<float> {};

TEST_P(NavMeshObstacleHeight, CarvesTheFloorUnderIt) {
  NavMesh mesh;
  const Geometry floor = test::Floor({-5.0f, -5.0f}, {5.0f, 5.0f});
  const glm::vec3 boxMin{-1.0f, 0.0f, -1.0f};
  const glm::vec3 boxMax{1.0f, GetParam(), 1.0f};
  const Geometry box = test::Box(boxMin, boxMax);
  ASSERT_TRUE(mesh.AddWalkable(floor.vertices, floor.indices));
  ASSERT_TRUE(mesh.AddObstacle(box.vertices, box.indices));
  ASSERT_TRUE(mesh.Bake()) << mesh.Error();

  // The probes are the box's centre at floor level, the centre of its top and an off-centre spot
  // at floor level, so a walkable patch left inside or on top of the box would be found as the
  // nearest point.
  for (const glm::vec3 probe :
       {glm::vec3(0.0f), glm::vec3(0.0f, GetParam(), 0.0f), glm::vec3(0.5f, 0.0f, -0.5f)}) {
    // The search has to be larger than usual: from the top of the 4 m box the floor is 4 m down,
    // and the nearest free floor is more than 1 m to the side.
    const std::optional<NavPoint> nearest = mesh.FindNearest(probe, {3.0f, 5.0f, 3.0f});
    ASSERT_TRUE(nearest.has_value());
    EXPECT_GT(Clearance(nearest->position, boxMin, boxMax), 0.2f)
        << "probe " << probe.x << ", " << probe.y << ", " << probe.z;
    EXPECT_NEAR(nearest->position.y, 0.0f, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, NavMeshObstacleHeight, ::testing::Values(0.3f, 1.0f, 4.0f));

TEST(NavMesh, FloorTrianglesCountWhicheverWayTheyAreWoundButSteepOnesDoNot) {
  Geometry reversed = test::Floor({-3.0f, -3.0f}, {3.0f, 3.0f});
  // Swapping two indices of each triangle turns 0,1,2 and 0,2,3 into 0,2,1 and 0,3,2, so both now
  // face down.
  std::swap(reversed.indices[1], reversed.indices[2]);
  std::swap(reversed.indices[4], reversed.indices[5]);
  NavMesh flat;
  ASSERT_TRUE(flat.AddWalkable(reversed.vertices, reversed.indices));
  ASSERT_TRUE(flat.Bake()) << flat.Error();
  EXPECT_TRUE(flat.FindNearest({0.0f, 0.0f, 0.0f}).has_value());

  // A 60 degree ramp is steeper than the default 45 degree limit.
  const Geometry ramp{
      {{-3.0f, 0.0f, 0.0f}, {-3.0f, 5.2f, 3.0f}, {3.0f, 5.2f, 3.0f}, {3.0f, 0.0f, 0.0f}},
      {0, 1, 2, 0, 2, 3}};
  NavMesh steep;
  // Steepness is no reason to refuse geometry when it is added; it only counts in Bake, which then
  // has nothing left to walk on.
  ASSERT_TRUE(steep.AddWalkable(ramp.vertices, ramp.indices));
  EXPECT_FALSE(steep.Bake());
  EXPECT_NE(steep.Error().find("no walkable area"), std::string::npos) << steep.Error();
}

// One kind of broken input: name becomes the suffix of the test's name, and message is the text
// that must appear in both the mesh's error and the log.
struct BadGeometry {
  const char* name;
  Geometry geometry;
  const char* message;
};

class NavMeshBadGeometry : public ::testing::TestWithParam<BadGeometry> {};

TEST_P(NavMeshBadGeometry, IsRefusedWithAClearMessageAndEarlierGeometryKept) {
  Log::SetEcho(false);
  // Without this, a message logged by an earlier case could satisfy the Log::Contains check below.
  Log::Clear();
  NavMesh mesh;
  const Geometry floor = test::Floor({-5.0f, -5.0f}, {5.0f, 5.0f});
  ASSERT_TRUE(mesh.AddWalkable(floor.vertices, floor.indices));

  const Geometry& bad = GetParam().geometry;
  EXPECT_FALSE(mesh.AddWalkable(bad.vertices, bad.indices));
  EXPECT_NE(mesh.Error().find(GetParam().message), std::string::npos) << mesh.Error();
  EXPECT_NE(mesh.Error().find("walkable geometry refused"), std::string::npos) << mesh.Error();
  EXPECT_TRUE(Log::Contains(GetParam().message));
  // The same input is refused as an obstacle too. This call replaces the error text, so the checks
  // on the walkable message have to come before it.
  EXPECT_FALSE(mesh.AddObstacle(bad.vertices, bad.indices));
  EXPECT_NE(mesh.Error().find("obstacle geometry refused"), std::string::npos) << mesh.Error();

  // The good floor was added before the refused geometry, so a successful bake shows that the
  // refusals neither dropped it nor left broken data behind.
  ASSERT_TRUE(mesh.Bake()) << mesh.Error();
  EXPECT_TRUE(mesh.FindNearest({0.0f, 0.0f, 0.0f}).has_value());
  Log::SetEcho(true);
}

// Each case breaks a single rule. In IndexOutOfRange, the index at position 2 has the value 3, one
// past the last of three vertices, 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshBadGeometry,
    ::testing::Values(BadGeometry{"IndexCount",
                                  {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0}},
                                  "index count 4 is not a multiple of 3"},
                      BadGeometry{"IndexOutOfRange",
                                  {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}},
                                  "index 2 names vertex 3 but there are only 3 vertices"},
                      BadGeometry{"NotFinite",
                                  {{{0, 0, 0}, {1, NAN, 0}, {0, 0, 1}}, {0, 1, 2}},
                                  "vertex 1 is not finite"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavMesh, BakeFailsClearlyWhenNothingIsWalkableAndQueriesThenFindNothing) {
  Log::SetEcho(false);
  NavMesh empty;
  EXPECT_FALSE(empty.Bake());
  EXPECT_NE(empty.Error().find("there is no walkable geometry"), std::string::npos);

  // Narrower than the agent: erosion by its radius leaves nothing.
  NavMesh narrow;
  const Geometry ledge = test::Floor({0.0f, 0.0f}, {0.5f, 0.5f});
  ASSERT_TRUE(narrow.AddWalkable(ledge.vertices, ledge.indices));
  EXPECT_FALSE(narrow.Bake());
  EXPECT_NE(narrow.Error().find("no walkable area is left"), std::string::npos) << narrow.Error();
  Log::SetEcho(true);

  // After a failed bake, queries must still be callable and report nothing. For narrow, both path
  // ends lie on the ledge that was added, so Invalid comes from the missing mesh and not from a
  // far-off point.
  for (const NavMesh* mesh : {&empty, &narrow}) {
    EXPECT_FALSE(mesh->IsBaked());
    EXPECT_FALSE(mesh->FindNearest({0.0f, 0.0f, 0.0f}).has_value());
    EXPECT_EQ(mesh->FindPath({0.0f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.2f}).status,
              NavPathStatus::Invalid);
  }
}

}  // namespace
}  // namespace engine
