/*
 * Checks the vertices that CameraFacingGeometry makes for particles and trails, without a graphics
 * device. Both tests fill a frame, build a FramePlan from it and hand the two to the geometry, so
 * the frame has to be complete before the plan is built. Lengths and dot products are compared
 * instead of exact coordinates, as they hold however the camera is turned.
 */
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/CameraFacingGeometry.h"
#include "platform/render/CameraMath.h"
#include "platform/render/FramePlan.h"

namespace {

using engine::CameraFacingGeometry;
using engine::RenderFrame;

// Pitched by 20 degrees first and then turned by 30, so a quad laid along the world axes would
// fail the checks.
RenderFrame TurnedCameraFrame() {
  RenderFrame frame;
  frame.cameras.emplace_back();
  frame.cameras[0].position = {1, 2, -3};
  frame.cameras[0].rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)) *
                              glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
  return frame;
}

TEST(CameraFacingGeometry, ParticleQuadsLieFlatToTheCameraAtTheirSize) {
  RenderFrame frame = TurnedCameraFrame();
  const glm::vec3 ahead =
      frame.cameras[0].position + engine::CameraForward(frame.cameras[0]) * 6.0f;
  frame.particles = {{ahead, 0.5f, {1, 0, 0, 1}, 0},
                     {ahead + glm::vec3(0.3f), 1.5f, {0, 1, 0, 1}, 0}};
  const engine::FramePlan plan = engine::FramePlan::Build(frame, {100, 100});
  CameraFacingGeometry geometry;
  geometry.AddParticles(frame, frame.cameras[0], plan.passes[0]);
  ASSERT_EQ(geometry.Vertices().size(), 8u);
  ASSERT_EQ(geometry.Indices().size(), 12u);
  const glm::vec3 forward = engine::CameraForward(frame.cameras[0]);
  for (std::size_t q = 0; q < 2; ++q) {
    // The second particle is about 0.28 further along the view, so the plan lists it first; its
    // index leads back to the right size and colour.
    const engine::FrameParticle& particle = frame.particles[plan.passes[0].particles[q]];
    const auto* v = &geometry.Vertices()[q * 4];
    // Corners 0 and 2 are opposite; 1 and 3 are the neighbours of 0.
    EXPECT_NEAR(glm::dot(v[2].position - v[0].position, forward), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(v[1].position - v[0].position), particle.size, 1e-5f);
    EXPECT_NEAR(glm::length(v[3].position - v[0].position), particle.size, 1e-5f);
    EXPECT_EQ(v[0].color, particle.color);
  }
}

TEST(CameraFacingGeometry, TrailStripsKeepTheirWidthAcrossTheLineOfSight) {
  RenderFrame frame = TurnedCameraFrame();
  frame.trails.resize(1);
  frame.trails[0].points = {{{0, 0, 5}, 0.2f, {1, 1, 1, 1}},
                            {{1, 0.5f, 6}, 0.4f, {1, 1, 1, 0.5f}},
                            {{2, 0, 8}, 0.1f, {1, 1, 1, 0}}};
  const engine::FramePlan plan = engine::FramePlan::Build(frame, {100, 100});
  CameraFacingGeometry geometry;
  geometry.AddTrails(frame, frame.cameras[0], plan.passes[0]);
  ASSERT_EQ(geometry.Vertices().size(), 6u);
  // Three points give two segments of two triangles each: 2 * 6 indices.
  EXPECT_EQ(geometry.Indices().size(), 12u);
  for (std::size_t i = 0; i < 3; ++i) {
    const engine::TrailPoint& point = frame.trails[0].points[i];
    const glm::vec3 across =
        geometry.Vertices()[i * 2 + 1].position - geometry.Vertices()[i * 2].position;
    EXPECT_NEAR(glm::length(across), point.width, 1e-5f);
    // Measured from the camera to this point, not along the camera's forward, which differs away
    // from the middle of the view.
    EXPECT_NEAR(glm::dot(across, point.position - frame.cameras[0].position), 0.0f, 1e-4f);
    EXPECT_EQ(geometry.Vertices()[i * 2].color, point.color);
  }
}

}  // namespace
