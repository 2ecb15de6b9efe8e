/*
 * Loads a scene written as JSON and checks that the camera rig in it comes out configured and
 * working. The camera types are registered first, then the assets folder and the build scene that
 * reads from it are set, and a step of the world carries out the load. The checks cover values
 * from the file, defaults for those left out, references given as paths, and the final camera
 * position.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/camera/CameraTypes.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/camera/FreeLookCollider.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Objects.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

TEST(CameraContent, ARigIsAuthoredInASceneFile) {
  RegisterCameraTypes();
  testing_support::TestWorld world;
  testing_support::TempDir assets;
  std::filesystem::create_directories(assets.path() / "scenes");
  std::ofstream(assets.path() / "scenes/Rig.json") << R"json({"children": [
    {"name": "Player", "position": [0, 0, 4]},
    {"name": "Main Camera"},
    {"name": "vcam", "components": [
      {"type": "FreeLookCamera", "follow": "/Player", "lookAt": "/Player",
       "output": "/Main Camera", "followDamping": 0,
       "xAxis": {"maxSpeed": 40}, "yAxis": {"maxSpeed": 1, "value": 0.5},
       "topRig": {"composer": {"trackedObjectOffset": [0, 1.5, 0]}},
       "middleRig": {"orbit": {"height": 2, "radius": 5},
                     "composer": {"trackedObjectOffset": [0, 1.5, 0]},
                     "noise": {"amplitudeGain": 0, "frequencyGain": 0}},
       "bottomRig": {"composer": {"trackedObjectOffset": [0, 1.5, 0]}},
       "lens": {"farClipPlane": 75}},
      {"type": "FreeLookCollider", "minimumDistanceFromTarget": 4}]}]})json";
  ContentLibrary::Of(world.engine()).SetAssetsDir(assets.path());
  world.engine().RegisterBuildScene(1, "Rig", [&world](Scene& scene, std::string& error) {
    return ContentLibrary::Of(world.engine()).LoadScene(scene, "scenes/Rig.json", error);
  });
  auto load = world.engine().LoadSceneAsync(1);
  world.Step();
  ASSERT_EQ(load->error, "");

  auto* rig = FindObjectOfType<FreeLookCamera>();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->xAxis.maxSpeed, 40.0f);
  EXPECT_EQ(rig->xAxis.inputAxisName, "Mouse X") << "unnamed settings keep their defaults";
  EXPECT_EQ(rig->yAxis.maxSpeed, 1.0f);
  // The file gives topRig only a composer, so its orbit keeps the default height.
  EXPECT_EQ(rig->topRig.orbit.height, 4.5f);
  EXPECT_EQ(rig->lens.farClipPlane, 75.0f);
  EXPECT_EQ(rig->lens.fieldOfView, 60.0f);
  // The loaded rig drives the camera from its first frame.
  ASSERT_TRUE(rig->pose().valid);
  // The player's (0, 0, 4) plus the tracked offset (0, 1.5, 0).
  EXPECT_EQ(rig->pose().lookPoint, (Vector3{0.0f, 1.5f, 4.0f}));
  // Vertical value 0.5 selects the middle orbit, height 2 and radius 5, so y = 2 and z = 4 - 5 =
  // -1. That is over 5 units from the target, so the collider's minimum of 4 changes nothing.
  const Vector3 camera = rig->output->position();
  EXPECT_NEAR(camera.y, 2.0f, 1e-4f);
  EXPECT_NEAR(camera.z, -1.0f, 1e-4f);
}

}  // namespace
