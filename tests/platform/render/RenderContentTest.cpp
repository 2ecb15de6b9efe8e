/*
 * Loads scenes written as JSON through the content library and checks that the render components
 * end up with the authored values. The fixture registers the component types and creates the
 * materials the scenes name, and Load then writes the text to a file, loads it as a build scene
 * and returns the error text. One test follows the values from the components into the rendered
 * frame, the other checks that a bad asset name stops the load with a message that points at the
 * field.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "RenderScene.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Objects.h"
#include "platform/render/Light.h"
#include "platform/render/Materials.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistration.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TrailRenderer.h"
#include "support/TempDir.h"

namespace {

using engine::Color;

// Scenes written into a temporary assets folder and loaded as build scene 1.
class RenderContent : public ::testing::Test, public render_test::RenderScene {
 protected:
  testing_support::TempDir assets;

  void SetUp() override {
    engine::RegisterRenderComponents();
    // Scenes refer to materials by name and an unknown name fails the load, so these have to exist
    // first.
    engine::Materials::Library().Create("Enemy")->SetColor({0, 0, 1, 1});
    engine::Materials::Library().Create("Sky");
    std::filesystem::create_directories(assets.path() / "scenes");
    engine::ContentLibrary::Of(world.engine()).SetAssetsDir(assets.path());
  }

  // Returns the load's error, empty on success. Calling it again in one test overwrites the file
  // and registers scene 1 anew.
  std::string Load(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // scene is loaded.
    std::ofstream(assets.path() / "scenes/Level.json") << text;
    world.engine().RegisterBuildScene(1, "Level", [this](engine::Scene& scene, std::string& error) {
      return engine::ContentLibrary::Of(world.engine())
          .LoadScene(scene, "scenes/Level.json", error);
    });
    auto load = world.engine().LoadSceneAsync(1);
    // The load is carried out during this step, so its error can be read only afterwards. The same
    // step also renders the new scene, which is why the test can look at LastFrame() without
    // stepping again.
    world.Step();
    return load->error;
  }
};

TEST_F(RenderContent, ASceneAuthorsEveryRenderComponent) {
  const std::string error = Load(R"json({"children": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [
      {"type": "Camera", "farClipPlane": 90, "clearFlags": "SolidColor",
       "backgroundColor": [1, 1, 1], "rect": {"width": 0.5}}]},
    {"name": "Sun", "rotation": [90, 0, 0], "components": [
      {"type": "Light", "color": "#FFEECC", "intensity": 1.2}]},
    {"name": "Lighting", "components": [
      {"type": "SceneRenderSettings", "fog": true, "fogStartDistance": 55, "fogEndDistance": 150,
       "fogColor": [0.5, 0.5, 0.5], "skybox": "Sky"}]},
    {"name": "Enemy", "components": [{"type": "MeshRenderer", "mesh": "capsule", "material": "Enemy"}]},
    {"name": "Coin", "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": [1, 0.8, 0]}]},
    {"name": "Pop", "components": [
      {"type": "ParticleSystem",
       "main": {"loop": false, "duration": 0.5, "startSpeed": {"min": 2, "max": 6},
                "startSize": {"min": 0.3}, "startColor": {"color": [1, 0, 0]},
                "stopAction": "Destroy", "simulationSpace": "World"},
       "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 25}]},
       "shape": {"shapeType": "Sphere", "radius": 0.5}}]},
    {"name": "Axe", "components": [
      {"type": "TrailRenderer", "time": 0.3, "startWidth": 0.2, "emitting": false}]}]})json");
  ASSERT_EQ(error, "");

  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->farClipPlane, 90.0f);
  EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(camera->rect.width, 0.5f);
  // The scene gives only the width of the rect, so the height keeps its default.
  EXPECT_EQ(camera->rect.height, 1.0f);
  EXPECT_TRUE(engine::RenderSettings::fog());
  EXPECT_EQ(engine::RenderSettings::fogEndDistance(), 150.0f);
  EXPECT_EQ(engine::RenderSettings::skybox(), engine::Materials::Library().Find("Sky"));

  auto renderers = engine::FindObjectsOfType<engine::MeshRenderer>();
  // The capsule comes first and the sphere second, as in the scene text.
  ASSERT_EQ(renderers.size(), 2u);
  EXPECT_EQ(renderers[0]->sharedMaterial(), engine::Materials::Library().Find("Enemy"));
  EXPECT_FALSE(renderers[0]->hasMaterialInstance());
  EXPECT_EQ(renderers[0]->primitive(), engine::PrimitiveType::Capsule);
  EXPECT_FALSE(renderers[1]->hasMaterialInstance()) << "a colour alone makes no material copy";
  // The colour is stored on the renderer itself; three authored components get an alpha of 1.
  EXPECT_EQ(renderers[1]->ownColor(), glm::vec4(1, 0.8f, 0, 1));
  EXPECT_EQ(renderers[1]->color(), Color(1, 0.8f, 0, 1));

  auto* pop = engine::FindObjectOfType<engine::ParticleSystem>();
  ASSERT_NE(pop, nullptr);
  // Naming both min and max makes a random range, while min alone gives a fixed value.
  EXPECT_TRUE(pop->main.startSpeed.isRandom());
  EXPECT_FALSE(pop->main.startSize.isRandom());
  EXPECT_EQ(pop->main.startSize.min, 0.3f);
  EXPECT_EQ(pop->main.startLifetime.min, 5.0f) << "unnamed settings keep their defaults";
  // The burst at time 0 has already fired in the step that loaded the scene.
  EXPECT_EQ(pop->particleCount(), 25);
  EXPECT_EQ(LastFrame().particles.at(0).color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(LastFrame().lights[0].intensity, 1.2f);
  // Only the two mesh renderers produce items; particles have a list of their own in the frame.
  EXPECT_EQ(LastFrame().items.size(), 2u);
  EXPECT_FALSE(engine::FindObjectOfType<engine::TrailRenderer>()->emitting);
}

TEST_F(RenderContent, UnknownAssetNamesFailTheLoadAtTheirField) {
  const std::string error = Load(R"json({"children": [
    {"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "Wod"}]}]})json");
  EXPECT_NE(error.find("Level.json"), std::string::npos) << error;
  // The path leads from the root to the exact field: first child, first component, its material.
  EXPECT_NE(error.find("/children/0/components/0/material"), std::string::npos) << error;
  EXPECT_NE(error.find("unknown material \"Wod\""), std::string::npos) << error;

  // The object's own name is no help here: a mesh has to be known under the name the field gives.
  const std::string meshError = Load(R"json({"children": [
    {"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "crate"}]}]})json");
  EXPECT_NE(meshError.find("unknown mesh \"crate\""), std::string::npos) << meshError;
}

}  // namespace
