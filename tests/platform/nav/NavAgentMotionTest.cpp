/*
 * Steps the navigation agent's motion on a baked mesh, with no engine around it, and checks how it
 * plans, walks, brakes and turns. An agent has to be warped onto the mesh before a destination is
 * accepted; from then on Step alone moves it along its path. The checks run on every frame where a
 * fault could be passing, such as cutting a corner or exceeding the speed, and on the resting
 * state afterwards.
 */
#include "platform/nav/NavAgentMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "NavScene.h"

namespace engine {
namespace {

using test::Clearance;
using test::WallScene;

// A fixed step, so the frame counts below are times: 60 frames are one second.
constexpr float kDt = 1.0f / 60.0f;

class NavAgentOnWallScene : public test::WallSceneTest {
 protected:
  // Uses EXPECT because gtest's ASSERT macros only work in functions that return void. A failed
  // warp is recorded, and the test carries on with an agent that is off the mesh.
  NavAgentMotion Placed(glm::vec3 at) {
    NavAgentMotion agent;
    EXPECT_TRUE(agent.Warp(*mesh_, at));
    return agent;
  }
  // Steps until the agent stands still or the time runs out; returns the seconds taken.
  float RunUntilStopped(NavAgentMotion& agent, float maxSeconds = 30.0f) {
    // Both velocities have to be zero, since an agent that stands still but still wishes to move
    // has not finished. The break skips the increment, so the stopping step itself is not counted:
    // stopping on the third step returns 2 * kDt. Running out of time returns at least maxSeconds.
    float t = 0.0f;
    for (; t < maxSeconds; t += kDt) {
      agent.Step(*mesh_, kDt);
      if (glm::length(agent.Velocity()) == 0.0f && glm::length(agent.DesiredVelocity()) == 0.0f)
        break;
    }
    return t;
  }
};

class NavAgentStopping : public NavAgentOnWallScene, public ::testing::WithParamInterface<float> {};

TEST_P(NavAgentStopping, WalksAroundTheObstacleAndStopsAtItsStoppingDistance) {
  const float stopping = GetParam();
  const glm::vec3 goal{0.0f, 0.0f, 6.0f};
  NavAgentMotion agent = Placed({0.0f, 0.0f, -6.0f});
  agent.stoppingDistance = stopping;
  ASSERT_TRUE(agent.SetDestination(*mesh_, goal));
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
  EXPECT_TRUE(agent.HasPath());
  const float pathLength = agent.RemainingDistance();
  // Start and goal are 12 m apart in a straight line, so a path of more than 13 m must go around
  // the wall.
  EXPECT_GT(pathLength, 13.0f);
  EXPECT_NEAR(glm::length(agent.DesiredVelocity()), agent.speed, 1e-4f);

  const float radius = mesh_->Settings().agentRadius;
  float previous = agent.RemainingDistance();
  float widest = 0.0f;
  float seconds = 0.0f;
  bool arrived = false;
  float speedBeforeStop = 0.0f;
  for (int frame = 0; frame < 60 * 20 && !arrived; ++frame) {
    agent.Step(*mesh_, kDt);
    seconds += kDt;
    const glm::vec3 p = agent.Position();
    // The agent may come up to 0.15 m nearer to the wall than its radius, but no closer.
    ASSERT_GT(Clearance(p, WallScene::kWallMin, WallScene::kWallMax), radius - 0.15f)
        << "frame " << frame << " at " << p.x << ", " << p.z;
    // The distance left may not grow from one frame to the next; the small margin only absorbs
    // rounding.
    ASSERT_LE(agent.RemainingDistance(), previous + 1e-3f) << "frame " << frame;
    ASSERT_LE(glm::length(agent.Velocity()), agent.speed + 1e-3f) << "frame " << frame;
    previous = agent.RemainingDistance();
    widest = std::max(widest, std::abs(p.x));
    // Both halves matter: an agent stuck on the way stands still too, and one just inside the
    // stopping distance may still be braking. The exact comparison demands a speed of true zero,
    // not merely a small one.
    arrived = agent.Velocity() == glm::vec3(0.0f) && agent.RemainingDistance() <= stopping + 1e-3f;
    // Keeps the speed of the last frame before arrival, which shows below whether the agent slowed
    // down or halted from full speed.
    if (!arrived) speedBeforeStop = glm::length(agent.Velocity());
  }
  ASSERT_TRUE(arrived) << "remaining " << agent.RemainingDistance();
  EXPECT_GT(widest, WallScene::kWallMax.x) << "went round the end of the wall";
  EXPECT_LT(speedBeforeStop, 1.0f) << "braked into the stop";
  // Even at full speed all the way, the path less the stopping distance takes this long. A shorter
  // time would mean the agent had skipped part of it.
  EXPECT_GE(seconds, (pathLength - stopping) / agent.speed);
  EXPECT_NEAR(agent.RemainingDistance(), stopping, 0.02f);
  // Remaining distance is what the agent reports about itself. With no stopping distance the real
  // position can be held against the goal as well.
  if (stopping == 0.0f) {
    EXPECT_LT(glm::distance(agent.Position(), goal), 0.02f);
  }

  // Arrived, it stays: no drift and no wish to move.
  const glm::vec3 rest = agent.Position();
  for (int frame = 0; frame < 60; ++frame) agent.Step(*mesh_, kDt);
  EXPECT_EQ(agent.Position(), rest);
  EXPECT_EQ(agent.DesiredVelocity(), glm::vec3(0.0f));
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
}

INSTANTIATE_TEST_SUITE_P(Distances, NavAgentStopping, ::testing::Values(0.0f, 0.5f, 2.0f));

// `onMesh` is the expected result of the warp to `start`, so one table covers both ways of having
// no path: an unreachable target and an agent that is off the mesh.
struct NoPathCase {
  const char* name;
  glm::vec3 start;
  glm::vec3 target;
  bool onMesh;
};

class NavAgentNoPath : public NavAgentOnWallScene,
                       public ::testing::WithParamInterface<NoPathCase> {};

TEST_P(NavAgentNoPath, StaysPutWithAnInvalidPath) {
  const NoPathCase& c = GetParam();
  NavAgentMotion agent;
  EXPECT_EQ(agent.Warp(*mesh_, c.start), c.onMesh);
  EXPECT_EQ(agent.IsOnNavMesh(), c.onMesh);
  // Read back after the warp instead of using c.start, as a warp may shift the point onto the
  // mesh.
  const glm::vec3 start = agent.Position();

  EXPECT_FALSE(agent.SetDestination(*mesh_, c.target));
  for (int frame = 0; frame < 60; ++frame) agent.Step(*mesh_, kDt);
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Invalid);
  EXPECT_FALSE(agent.HasPath());
  // Zero is also what an agent without a path reports, so a remaining distance of 0 alone does not
  // mean arrival; the path status tells the two apart.
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);
  EXPECT_EQ(agent.DesiredVelocity(), glm::vec3(0.0f));
  EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
  EXPECT_EQ(agent.Position(), start);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavAgentNoPath,
    ::testing::Values(NoPathCase{"TargetOffTheMesh", {0, 0, -6}, {50, 0, 50}, true},
                      NoPathCase{"AgentOffTheMesh", {40, 3, 40}, {0, 0, 6}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavAgentOnWallScene, ACutOffTargetLeadsToTheClosestReachablePoint) {
  NavAgentMotion agent = Placed({0.0f, 0.0f, -6.0f});
  // A partial path still counts as success, so a caller who needs the exact target must look at
  // the status. The remaining distance is measured to the reachable end and therefore falls to
  // zero, although the target is still metres away.
  ASSERT_TRUE(agent.SetDestination(*mesh_, {16.0f, 0.0f, 0.0f}));
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
  RunUntilStopped(agent);
  EXPECT_GT(agent.Position().x, 9.0f);
  EXPECT_LT(agent.Position().x, 10.0f);
  EXPECT_NEAR(agent.RemainingDistance(), 0.0f, 0.02f);
}

TEST_F(NavAgentOnWallScene, ANewDestinationReplacesThePathAndResetPathStopsTheAgent) {
  NavAgentMotion agent = Placed({-6.0f, 0.0f, -6.0f});
  ASSERT_TRUE(agent.SetDestination(*mesh_, {6.0f, 0.0f, -6.0f}));
  // Half a second of walking, so the new destination has to take over from an agent in motion and
  // not from one at rest.
  for (int frame = 0; frame < 30; ++frame) agent.Step(*mesh_, kDt);
  ASSERT_TRUE(agent.SetDestination(*mesh_, {-6.0f, 0.0f, -8.0f}));
  EXPECT_NEAR(agent.Destination().z, -8.0f, 1e-3f);
  RunUntilStopped(agent);
  EXPECT_LT(glm::distance(agent.Position(), glm::vec3(-6.0f, 0.0f, -8.0f)), 0.02f);

  ASSERT_TRUE(agent.SetDestination(*mesh_, {6.0f, 0.0f, -6.0f}));
  for (int frame = 0; frame < 30; ++frame) agent.Step(*mesh_, kDt);
  agent.ResetPath();
  // The path is gone at once, but the velocity is not: the following steps brake it down.
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::None);
  const float seconds = RunUntilStopped(agent);
  // It brakes from its speed at its acceleration instead of stopping dead or walking on.
  EXPECT_LE(seconds, agent.speed / agent.acceleration + 2 * kDt);
  EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
}

class NavAgentRotation : public NavAgentOnWallScene, public ::testing::WithParamInterface<bool> {};

// With `updateRotation` off the agent walks the same way but its yaw stays at 0, which leaves the
// facing to someone else.
TEST_P(NavAgentRotation, TurnsTowardItsMovementAtItsAngularSpeedOnlyWhenAskedTo) {
  NavAgentMotion agent = Placed({-6.0f, 0.0f, -6.0f});
  agent.updateRotation = GetParam();
  agent.acceleration = 1000.0f;  // at full speed from the first step
  ASSERT_TRUE(agent.SetDestination(*mesh_, {6.0f, 0.0f, -6.0f}));  // along +X: yaw 90
  agent.Step(*mesh_, kDt);
  // One step turns by angularSpeed / 60 degrees. A second later the yaw has to be exactly 90, so
  // the turn also has to stop at its target instead of swinging past.
  const float expectedFirst = GetParam() ? agent.angularSpeed * kDt : 0.0f;
  EXPECT_NEAR(agent.Yaw(), expectedFirst, 1e-3f);
  for (int frame = 0; frame < 60; ++frame) agent.Step(*mesh_, kDt);
  EXPECT_NEAR(agent.Yaw(), GetParam() ? 90.0f : 0.0f, 1e-3f);
  // Checks that Rotation() agrees with Yaw(): a yaw of 90 carries forward, (0, 0, 1), onto +X.
  const glm::vec3 facing = agent.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  EXPECT_NEAR(facing.x, GetParam() ? 1.0f : 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, NavAgentRotation, ::testing::Bool());

}  // namespace
}  // namespace engine
