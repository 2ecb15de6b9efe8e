/*
 * Covers movement along paths at three levels: the PathCurve geometry by itself, TweenPath
 * components looked up by name, and MoveTo tweens that follow a path. Named paths come from node
 * lists in code, child objects or a JSON scene, and PathByName returns them as world positions.
 * The movement tests then step the world frame by frame and measure where the object went.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/TweenTypes.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A closed square with sides of 4: the first corner is repeated as the last point, giving five
// points and a straight-line length of 16.
const std::vector<Vector3> kSquare{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}};

TEST(PathCurveTest, PassesThroughEveryPointAtEvenSpeed) {
  PathCurve curve(kSquare);
  // FractionAtPoint converts a point's index to its share of the curve, which PointAt must turn
  // back into that same point.
  for (size_t i = 0; i < kSquare.size(); ++i)
    EXPECT_LT(Vector3::Distance(curve.PointAt(curve.FractionAtPoint(i)), kSquare[i]), 1e-4f)
        << "point " << i;
  EXPECT_EQ(curve.PointAt(0.0f), kSquare.front());
  EXPECT_LT(Vector3::Distance(curve.PointAt(1.0f), kSquare.back()), 1e-5f);
  // Even speed means that equal steps of the fraction cover equal distances. The extremes start
  // out of range so that the first step replaces both, and the longest step may exceed the
  // shortest by 10%.
  float shortest = 1e9f, longest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    const float step =
        Vector3::Distance(curve.PointAt(i / 100.0f), curve.PointAt((i + 1) / 100.0f));
    shortest = std::min(shortest, step);
    longest = std::max(longest, step);
  }
  EXPECT_LT(longest / shortest, 1.1f);
  // A smooth curve through the corners bows away from the straight sides, so it must be longer
  // than 16.
  EXPECT_GT(curve.length(), 16.0f);
}

TEST(PathCurveTest, DegenerateListsStayPut) {
  // No points give the origin and one point gives itself. Two equal points form a curve of zero
  // length, where dividing by the length would produce NaN; the distance check fails on NaN too.
  EXPECT_EQ(PathCurve({}).PointAt(0.5f), Vector3{});
  EXPECT_EQ(PathCurve({{1, 2, 3}}).PointAt(0.5f), (Vector3{1, 2, 3}));
  EXPECT_LT(Vector3::Distance(PathCurve({{1, 2, 3}, {1, 2, 3}}).PointAt(0.5f), {1, 2, 3}), 1e-5f);
}

class TweenPathTest : public ::testing::Test {
 protected:
  // Uses one name for both the object and its path; the lookup goes by pathName.
  TweenPath* AddPath(const char* name, std::vector<Vector3> nodes) {
    auto* path = world.Create(name)->AddComponent<TweenPath>();
    path->pathName = name;
    path->nodes = std::move(nodes);
    return path;
  }
  TestWorld world;
};

TEST_F(TweenPathTest, PathsAreFoundByNameAsWorldPositions) {
  AddPath("squarePath", kSquare);
  GameObject* zigzag = world.Create("Zigzag");
  zigzag->AddComponent<TweenPath>()->pathName = "zigzag";
  // This path has no node list, so its points come from its children. The offset shows that they
  // are returned in world space: local (1, 1, 0) under x = 10 becomes (11, 1, 0).
  zigzag->transform()->SetPosition({10, 0, 0});
  for (float x : {1.0f, 2.0f}) {
    GameObject* node = world.Create("Node");
    node->transform()->SetParent(zigzag->transform(), false);
    node->transform()->SetLocalPosition({x, x, 0});
  }
  // An inactive path object must still be found.
  zigzag->SetActive(false);
  EXPECT_EQ(Tween::PathByName("squarePath"), kSquare);
  EXPECT_EQ(Tween::PathByName("SQUAREPATH"), kSquare);
  EXPECT_EQ(Tween::PathByName("zigzag"), (std::vector<Vector3>{{11, 1, 0}, {12, 2, 0}}));
  // An unknown name yields an empty list and a log line, not a failure.
  EXPECT_TRUE(Tween::PathByName("circlePath").empty());
  EXPECT_TRUE(Log::Contains("Tween path \"circlePath\" is not in the loaded scenes"));
}

TEST_F(TweenPathTest, PathsAreAuthoredInContentFiles) {
  // Must come before the scene is loaded, so that the "TweenPath" type in the JSON can be
  // resolved.
  RegisterTweenTypes();
  testing_support::TempDir assets;
  std::filesystem::create_directories(assets.path() / "scenes");
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before LoadScene reads it.
  std::ofstream(assets.path() / "scenes" / "Paths.json") << R"json({"children": [
      {"name": "Zigzag", "components": [
        {"type": "TweenPath", "pathName": "zigzag", "nodes": [[0, 0, 0], [1, 2, 3]]}]}]})json";
  ContentLibrary& library = ContentLibrary::Of(world.engine());
  library.SetAssetsDir(assets.path());
  std::string error;
  ASSERT_TRUE(library.LoadScene(*world.engine().activeScene(), "scenes/Paths.json", error))
      << error;
  EXPECT_EQ(Tween::PathByName("zigzag"), (std::vector<Vector3>{{0, 0, 0}, {1, 2, 3}}));
}

TEST_F(TweenPathTest, AMoveAlongANamedPathPassesThroughItsPoints) {
  AddPath("squarePath", kSquare);
  GameObject* mover = world.Create("Mover");
  // Starts away from the square. With "movetopath" false this position must not become part of the
  // route.
  mover->transform()->SetPosition({-5, -5, 0});
  Tween::MoveTo(mover, {{"path", "squarePath"},
                        {"movetopath", false},
                        {"orienttopath", true},
                        {"time", 4},
                        {"easeType", "linear"}});
  // Smallest distance seen to each corner so far. The object moves in frame steps and may pass a
  // corner between two of them, hence the tolerance of 0.15 below.
  std::vector<float> nearest(kSquare.size(), 1e9f);
  bool facedAlongFirstSide = false;
  // At 60 steps a second this is about 4.3 s, a little more than the 4 s tween, so the final
  // position is at rest.
  for (int frame = 0; frame < 260; ++frame) {
    world.Step();
    const Vector3 p = mover->transform()->position();
    for (size_t i = 0; i < kSquare.size(); ++i)
      nearest[i] = std::min(nearest[i], Vector3::Distance(p, kSquare[i]));
    if (frame == 20)  // a third of the way along the first side
      facedAlongFirstSide = Vector3::Angle(mover->transform()->forward(), Vector3::right()) < 20.0f;
  }
  for (size_t i = 0; i < kSquare.size(); ++i) EXPECT_LT(nearest[i], 0.15f) << "point " << i;
  EXPECT_LT(Vector3::Distance(mover->transform()->position(), kSquare.back()), 1e-4f);
  EXPECT_TRUE(facedAlongFirstSide);
}

TEST_F(TweenPathTest, MoveToPathStartsFromWhereTheObjectIs) {
  GameObject* mover = world.Create("Mover");
  // By default the route begins at the object itself, here 10 above the first path point. The
  // whole way is then 20 units in 2 s, and one step leaves y near 9.8; a jump to the path's start
  // would give about 0.
  mover->transform()->SetPosition({0, 10, 0});
  Tween::MoveTo(mover, {{"path", std::vector<Vector3>{{0, 0, 0}, {0, -10, 0}}},
                        {"time", 2},
                        {"easeType", "linear"}});
  world.Step();
  EXPECT_GT(mover->transform()->position().y, 9.0f);
  world.Advance(2.0f);
  EXPECT_LT(Vector3::Distance(mover->transform()->position(), {0, -10, 0}), 1e-4f);
}

}  // namespace
