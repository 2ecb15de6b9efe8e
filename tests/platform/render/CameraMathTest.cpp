/*
 * Checks the conversions between world, viewport and screen points, the view rays and the matrices
 * of a FrameCamera. Known points with answers worked out by hand come first; then CameraRoundTrip
 * sends three points through the conversions under three cameras and expects them back. The z of a
 * screen or viewport point is the distance along the view, and without it the way back would have
 * no depth to use.
 */
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/CameraMath.h"

namespace {

using engine::FrameCamera;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

FrameCamera StraightCamera(float fov) {
  FrameCamera camera;
  camera.fieldOfView = fov;
  return camera;
}

TEST(CameraMath, ProjectsKnownPointsOfAStraightCamera) {
  // With 90 degrees from top to bottom, half the view's height equals the depth. The last point
  // below has depth 4, so half height 4 and half width 2: x = -2 is the left edge, and y = -2 is a
  // quarter up, 50 of 200 pixels.
  const FrameCamera camera = StraightCamera(90.0f);
  const glm::ivec2 screen(100, 200);  // aspect 0.5: half width at 1 m is 0.5
  const struct {
    glm::vec3 world;
    glm::vec3 screen;
  } cases[] = {
      {{0, 0, 1}, {50, 100, 1}},      // straight ahead: the centre
      {{0, 1, 1}, {50, 200, 1}},      // 45 degrees up: the top edge
      {{0.5f, 0, 1}, {100, 100, 1}},  // the right edge
      {{-2, -2, 4}, {0, 50, 4}},      // left edge, a quarter up, further away
  };
  for (const auto& c : cases) {
    ExpectNear(engine::WorldToScreenPoint(camera, screen, c.world), c.screen, 1e-3f);
  }
}

TEST(CameraMath, TurnedCameraLooksAlongItsRotatedForward) {
  FrameCamera camera = StraightCamera(60.0f);
  camera.position = {2, 1, 0};
  camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  ExpectNear(engine::CameraForward(camera), {1, 0, 0}, 1e-6f);
  // The point lies 7 - 2 = 5 ahead on the axis, hence the centre of the view and a depth of 5.
  const glm::vec3 ahead = engine::WorldToViewportPoint(camera, {100, 100}, {7, 1, 0});
  ExpectNear(ahead, {0.5f, 0.5f, 5.0f}, 1e-5f);
  const engine::ViewRay ray = engine::ViewportPointToRay(camera, {100, 100}, {0.5f, 0.5f, 0});
  ExpectNear(ray.direction, {1, 0, 0}, 1e-6f);
  // Rays start on the near plane rather than at the camera.
  ExpectNear(ray.origin, {2.0f + camera.nearClip, 1, 0}, 1e-5f);
}

struct RoundTripCase {
  const char* name;
  bool orthographic;
  engine::ViewportRect rect;
};

class CameraRoundTrip : public ::testing::TestWithParam<RoundTripCase> {
 protected:
  FrameCamera MakeCamera() const {
    FrameCamera camera;
    camera.position = {3, 4, -10};
    camera.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)) *
                      glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0));
    camera.fieldOfView = 50.0f;
    camera.orthographic = GetParam().orthographic;
    camera.orthographicSize = 6.0f;
    camera.rect = GetParam().rect;
    return camera;
  }
  const glm::ivec2 screen_{540, 960};
  // These lie roughly 9, 17 and 22 ahead of the camera made above; a replacement must be in front
  // as well, or the depth check fails.
  const glm::vec3 points_[3] = {{0, 0, 0}, {4, -2, 7}, {-6, 5, 20}};
};

TEST_P(CameraRoundTrip, WorldToScreenToWorldGivesThePointBack) {
  const FrameCamera camera = MakeCamera();
  for (const glm::vec3& p : points_) {
    const glm::vec3 screen = engine::WorldToScreenPoint(camera, screen_, p);
    EXPECT_GT(screen.z, 0.0f);
    ExpectNear(engine::ScreenToWorldPoint(camera, screen_, screen), p, 1e-3f);
    const glm::vec3 viewport = engine::WorldToViewportPoint(camera, screen_, p);
    ExpectNear(engine::ViewportToWorldPoint(camera, screen_, viewport), p, 1e-3f);
  }
}

// The GPU's matrices and the helpers agree on where a point lands.
TEST_P(CameraRoundTrip, MatricesPutPointsWhereTheHelpersDo) {
  const FrameCamera camera = MakeCamera();
  const glm::mat4 viewProjection =
      engine::CameraProjectionMatrix(camera, engine::CameraAspect(camera, screen_)) *
      engine::CameraViewMatrix(camera);
  for (const glm::vec3& p : points_) {
    const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
    // Dividing by w gives -1 to 1, which is mapped to the 0 to 1 of the viewport. The camera's
    // rect plays no part in this step, as viewport points are relative to that rect.
    const glm::vec2 fromMatrix = glm::vec2(clip) / clip.w * 0.5f + 0.5f;
    const glm::vec3 viewport = engine::WorldToViewportPoint(camera, screen_, p);
    EXPECT_NEAR(fromMatrix.x, viewport.x, 1e-4f);
    EXPECT_NEAR(fromMatrix.y, viewport.y, 1e-4f);
  }
}

TEST_P(CameraRoundTrip, RayThroughAScreenPointPassesThroughThePointSeenThere) {
  const FrameCamera camera = MakeCamera();
  for (const glm::vec3& p : points_) {
    const glm::vec3 screen = engine::WorldToScreenPoint(camera, screen_, p);
    const engine::ViewRay ray = engine::ScreenPointToRay(camera, screen_, screen);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The distance along the ray to its closest point to p, which holds because the direction has
    // length 1; p is on the ray if that point equals p.
    const float along = glm::dot(p - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), p, 1e-3f);
  }
}

// On 540 by 960 pixels the second rect keeps the screen's aspect, while the third, 486 by 672,
// changes it.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoundTrip,
    ::testing::Values(RoundTripCase{"Perspective", false, {}},
                      RoundTripCase{"PerspectiveInARect", false, {0.25f, 0.5f, 0.5f, 0.5f}},
                      RoundTripCase{"Orthographic", true, {0.1f, 0.0f, 0.9f, 0.7f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraMath, PixelRectIsTheViewportRectClampedToTheScreen) {
  FrameCamera camera;
  camera.rect = {0.5f, -0.25f, 1.0f, 0.5f};
  // x runs from 100 to 300 and is cut at 200; y runs from -100 to 100 and is cut at 0, which
  // leaves 100 by 100.
  const glm::vec4 rect = engine::CameraPixelRect(camera, {200, 400});
  EXPECT_EQ(rect, glm::vec4(100, 0, 100, 100));
  EXPECT_FLOAT_EQ(engine::CameraAspect(camera, {200, 400}), 1.0f);
}

}  // namespace
