/*
 * Sets up cameras, lights, renderers and render settings in a test world, steps it, and checks the
 * frame that reaches the null device. Changes to components show up in the frame of the next step,
 * while queries such as Camera::main() and the colour getters answer at once. Several tests cover
 * state that is shared by the whole app: the render settings, the screen size and the material
 * library are reached through static calls, and a new Engine puts them back to their defaults. The
 * last test counts rendered frames to see when a hidden scene is drawn.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "RenderScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/math/GlmConvert.h"
#include "platform/render/Light.h"
#include "platform/render/Materials.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::Light;
using engine::Material;
using engine::MeshRenderer;
using engine::Quaternion;
using engine::RenderSettings;
using engine::Screen;
using engine::Vector3;
using render_test::RenderScene;

// Compares each axis separately, so a failure names the one that is off. The tolerance leaves room
// for float error in the matrix round trips.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Frames and materials hold glm colours, so engine colours are converted before they are compared
// with them.
glm::vec4 Rgba(const Color& c) {
  return engine::ToGlm(c);
}

class SceneComponents : public ::testing::Test, public RenderScene {};

TEST_F(SceneComponents, NullDeviceSeesCamerasLightsFogAndSky) {
  Camera* camera = AddCamera("Main Camera", {0, 2, -10});
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 75.0f;
  camera->backgroundColor = Color(1, 1, 1, 1);
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  RenderSettings::SetFog(true);
  RenderSettings::SetFogStartDistance(55.0f);
  RenderSettings::SetFogEndDistance(75.0f);
  RenderSettings::SetFogColor(Color::white());
  RenderSettings::SetAmbientLight(Color(0.3f, 0.3f, 0.4f, 1));
  auto sky = std::make_shared<Material>("Sky");
  RenderSettings::SetSkybox(sky);

  // One light more than the frame has room for. The intensities 1, 2 and 3 tell the lights apart
  // in the checks below.
  Light* lights[3];
  for (int i = 0; i < 3; ++i) {
    GameObject* sun = world.Create("Sun");
    sun->transform()->SetEulerAngles({90, 0, 0});  // pointing straight down
    lights[i] = sun->AddComponent<Light>();
    lights[i]->intensity = 1.0f + static_cast<float>(i);
  }
  world.Step();

  const engine::RenderFrame& frame = LastFrame();
  // There is one camera, so index 0 must carry all the values set above.
  ASSERT_EQ(frame.cameras.size(), 1u);
  EXPECT_EQ(frame.cameras[0].nearClip, 0.5f);
  EXPECT_EQ(frame.cameras[0].farClip, 75.0f);
  EXPECT_EQ(frame.cameras[0].backgroundColor, glm::vec4(1.0f));
  EXPECT_EQ(frame.cameras[0].clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(frame.cameras[0].position, glm::vec3(0, 2, -10));
  EXPECT_TRUE(frame.fog.enabled);
  EXPECT_EQ(frame.fog.start, 55.0f);
  EXPECT_EQ(frame.fog.end, 75.0f);
  EXPECT_EQ(frame.fog.color, glm::vec4(1.0f));
  EXPECT_EQ(frame.ambientColor, glm::vec4(0.3f, 0.3f, 0.4f, 1));
  EXPECT_EQ(frame.skyMaterial, sky);
  // The first two lights fill the frame; the light travels along its object's forward.
  EXPECT_EQ(frame.lights[0].intensity, 1.0f);
  EXPECT_EQ(frame.lights[1].intensity, 2.0f);
  EXPECT_TRUE(frame.lights[0].enabled && frame.lights[1].enabled);
  // Turning 90 degrees about x swings forward from +Z to straight down; the sine and cosine leave
  // a small rounding error.
  EXPECT_NEAR(frame.lights[0].direction.y, -1.0f, 1e-5f);

  // Switching the second off lets the third in; switching the others off leaves a gap.
  lights[1]->gameObject()->SetActive(false);
  world.Step();
  // The slots now hold the first and the third light, so slot 1 goes from intensity 2 to 3.
  EXPECT_EQ(LastFrame().lights[1].intensity, 3.0f);
  lights[0]->SetEnabled(false);
  lights[2]->SetEnabled(false);
  world.Step();
  // The slots stay in the frame when no light fills them, so a reader has to check the enabled
  // flag before using one.
  EXPECT_FALSE(LastFrame().lights[0].enabled);
  EXPECT_FALSE(LastFrame().lights[1].enabled);
}

// Walks one world through adding, disabling, retagging and destroying cameras. Each step depends
// on the state the one before left behind, so the order of the lines matters.
TEST_F(SceneComponents, CameraMainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  AddCamera("Level End", {0, 0, 0}, "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = AddCamera("Main", {0, 0, 0});
  Camera* second = AddCamera("Other Main", {0, 0, 0});
  // Both carry the tag, and the one added first wins.
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  // The first is disabled and the second now inactive, so no tagged camera is left even though
  // both still exist.
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::main(), first);
  // Retagging counts at once; a destroyed camera is gone at the end of the frame.
  first->gameObject()->SetTag("Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  first->gameObject()->SetTag("MainCamera");
  engine::Destroy(first->gameObject());
  // Destroy takes effect at the end of the frame, so a step is needed before the camera is gone.
  world.Step();
  EXPECT_EQ(Camera::main(), nullptr);
  // Templates never run, so a template camera is never the main camera.
  GameObject* prefab = GameObject::Create("Prefab Camera", world.engine().templateScene());
  prefab->SetTag("MainCamera");
  prefab->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);
  // The second camera is inactive, the first destroyed and the template's does not count.
  EXPECT_EQ(Camera::allCamerasCount(), 1);  // the untagged one
}

TEST_F(SceneComponents, ScreenPointHelpersUseTheCurrentScreenSize) {
  Camera* camera = AddCamera("Main", {1, 2, 3});
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
  // The point lies 10 units straight ahead, so it lands in the centre of the 540 x 960 screen. The
  // third value is the distance along the view axis, not a depth between 0 and 1.
  ExpectNear(camera->WorldToScreenPoint({1, 2, 13}), {270, 480, 10});
  ExpectNear(camera->ScreenToWorldPoint({270, 480, 10}), {1, 2, 13});
  const Vector3 offCentre{-2.5f, 4.0f, 20.0f};
  // Going to the screen and back must return the same point, which also covers positions away from
  // the centre.
  ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(offCentre)), offCentre);
  ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(offCentre)), offCentre);

  // The aim ray through the viewport centre starts on the near plane and runs along forward.
  camera->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  const engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
  // A yaw of 90 degrees turns forward from +Z to +X.
  ExpectNear(ray.direction, {1, 0, 0});
  ExpectNear(ray.origin, {1.0f + camera->nearClipPlane, 2, 3});
  // The distance counts from the near plane: 1 for the camera, 0.3 for the default near distance
  // and 10 along the ray give 11.3.
  ExpectNear(ray.GetPoint(10), {11.3f, 2, 3});
  // A point above the centre of the screen is above the view axis.
  EXPECT_GT(camera->ScreenPointToRay({270, 900, 0}).direction.y, 0.1f);

  // Doubling the size moves the centre to 540, 960. The point used next is again 10 units ahead,
  // now along +X.
  Screen::SetSize(1080, 1920);
  ExpectNear(camera->WorldToScreenPoint({11, 2, 3}), {540, 960, 10});
  EXPECT_EQ(camera->pixelWidth(), 1080);
  EXPECT_NEAR(camera->aspect(), 0.5625f, 1e-6f);
  // Merely constructing an engine resets the shared screen size, even while the test world's
  // engine is still alive.
  const engine::Engine fresh;
  EXPECT_EQ(Screen::size(), glm::ivec2(540, 960)) << "a new engine starts from the default size";
}

// Follows a renderer from sharing a material to owning an instance and back to having none. The
// instance appears on the first call to material(), so reading a colour should go through color(),
// which leaves the sharing as it is.
TEST_F(SceneComponents, RenderInstancesLeaveTheSharedMaterialAlone) {
  std::shared_ptr<Material> enemy = engine::Materials::Library().Create("Enemy");
  enemy->SetColor({0, 0, 1, 1});
  MeshRenderer* a = AddShape("cube", {0, 0, 5});
  MeshRenderer* b = AddShape("sphere", {2, 0, 5});
  ASSERT_TRUE(a->SetSharedMaterial("Enemy"));
  ASSERT_TRUE(b->SetSharedMaterial("Enemy"));
  EXPECT_FALSE(a->hasMaterialInstance());
  EXPECT_EQ(a->drawnMaterial(), enemy);

  a->material().SetColor(Material::kEmissionColor, Rgba(Color::yellow()));
  // The second call returns the instance made by the first, so both colours end up on one
  // material.
  a->material().SetColor(Rgba(Color::yellow()));
  EXPECT_TRUE(a->hasMaterialInstance());
  EXPECT_EQ(enemy->Color(), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(a->sharedMaterial(), enemy);
  // Changing the shared material reaches every renderer without an instance of its own.
  enemy->SetColor({0, 1, 0, 1});
  // The renderer without an instance turns green with the shared material, while the other keeps
  // its own yellow.
  EXPECT_EQ(b->color(), Color(0, 1, 0, 1));
  EXPECT_EQ(a->color(), Color::yellow());

  world.Step();
  const auto& items = LastFrame().items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].material->GetColor(Material::kEmissionColor), Rgba(Color::yellow()));
  // The frame refers to the shared material object itself, not to a copy with equal values.
  EXPECT_EQ(items[1].material, enemy);
  EXPECT_EQ(items[0].mesh, engine::MeshLibrary::Primitive(engine::PrimitiveType::Cube));
  // glm matrices are stored by column, and column 3 holds the translation.
  EXPECT_EQ(items[1].model[3], glm::vec4(2, 0, 5, 1));

  // A copy takes its own instance; a new shared material drops the instance.
  MeshRenderer* copy = engine::Instantiate(*a, {0, 0, 0}, Quaternion::identity());
  copy->material().SetColor({1, 0, 1, 1});
  // The purple set on the copy must not show here, as it would if both used one instance.
  EXPECT_EQ(a->color(), Color::yellow());
  // The typed empty pointer selects the overload that takes a material instead of a name. With
  // neither a material nor an own colour the renderer reports white.
  a->SetSharedMaterial(std::shared_ptr<Material>());
  EXPECT_FALSE(a->hasMaterialInstance());
  EXPECT_EQ(a->color(), Color::white());
}

TEST_F(SceneComponents, ARendererColourChangesThatRendererOnlyAndKeepsTheSharedMaterial) {
  std::shared_ptr<Material> enemy = engine::Materials::Library().Create("Enemy");
  enemy->SetColor({0, 0, 1, 1});
  MeshRenderer* a = AddShape("cube", {0, 0, 5});
  MeshRenderer* b = AddShape("cube", {2, 0, 5});
  ASSERT_TRUE(a->SetSharedMaterial("Enemy"));
  ASSERT_TRUE(b->SetSharedMaterial("Enemy"));
  // Unlike material(), this stores the colour on the renderer, so the shared material stays in use
  // and no instance is made.
  a->SetColor(Color::red());
  EXPECT_FALSE(a->hasMaterialInstance());
  EXPECT_EQ(a->color(), Color::red());
  EXPECT_EQ(b->color(), Color(0, 0, 1, 1));

  world.Step();
  const auto& items = LastFrame().items;
  ASSERT_EQ(items.size(), 2u);
  // Both items point to the same material, and the red travels beside it as the item's own colour.
  EXPECT_EQ(items[0].material, enemy);
  EXPECT_EQ(items[1].material, enemy);
  EXPECT_EQ(items[0].color, Rgba(Color::red()));
  // No value means that the renderer has no colour of its own and the material's applies.
  EXPECT_FALSE(items[1].color.has_value());

  // A copy takes the colour along; changing it leaves the original as it was.
  MeshRenderer* copy = engine::Instantiate(*a, {0, 0, 0}, Quaternion::identity());
  copy->SetColor(Color::green());
  EXPECT_EQ(a->color(), Color::red());
}

TEST_F(SceneComponents, UnknownMeshOrMaterialNamesAreRefusedWithALogLine) {
  MeshRenderer* renderer = AddShape("Capsule", {0, 0, 0});  // any letter case
  ASSERT_NE(renderer->mesh(), nullptr);
  EXPECT_FALSE(renderer->SetMesh("dodecahedron"));
  // A refused name leaves the previous mesh in place, so a typing error does not make the object
  // vanish.
  EXPECT_EQ(renderer->mesh(), engine::MeshLibrary::Primitive(engine::PrimitiveType::Capsule));
  EXPECT_TRUE(engine::Log::Contains("there is no mesh named \"dodecahedron\""));
  EXPECT_FALSE(renderer->SetSharedMaterial("Nope"));
  EXPECT_TRUE(engine::Log::Contains("there is no material named \"Nope\""));

  auto prop = std::make_shared<engine::Mesh>(engine::Primitives::Cube());
  EXPECT_TRUE(engine::Meshes::Library().Add("Crate", prop));
  // Primitive names are reserved; otherwise looking up a cube could give a different mesh.
  EXPECT_FALSE(engine::Meshes::Library().Add("cube", prop));  // a primitive's name
  EXPECT_TRUE(renderer->SetMesh("Crate"));
  EXPECT_EQ(renderer->mesh(), prop);
}

TEST_F(SceneComponents, OnlyEnabledRenderersOfActiveObjectsAreDrawn) {
  MeshRenderer* kept = AddShape("cube", {0, 0, 5});
  MeshRenderer* destroyed = AddShape("cube", {1, 0, 5});
  MeshRenderer* disabled = AddShape("cube", {2, 0, 5});
  MeshRenderer* hidden = AddShape("cube", {3, 0, 5});
  // A renderer without a mesh is skipped, so five renderers give four items.
  AddShape("cube", {4, 0, 5})->SetMesh(std::shared_ptr<const engine::Mesh>());
  world.Step();
  EXPECT_EQ(LastFrame().items.size(), 4u);

  engine::Destroy(destroyed->gameObject());
  disabled->SetEnabled(false);
  hidden->gameObject()->SetActive(false);
  world.Step();
  // Three of the four are left out, each for a different reason: destroyed, disabled, or on an
  // inactive object.
  ASSERT_EQ(LastFrame().items.size(), 1u);
  EXPECT_EQ(LastFrame().items[0].model[3], glm::vec4(0, 0, 5, 1));

  // Back on, in the order they were enabled; a moved object is drawn where it is now.
  hidden->gameObject()->SetActive(true);
  kept->transform()->SetPosition({0, 7, 5});
  world.Step();
  // The disabled renderer stays off, so only the kept and the reactivated one are drawn.
  ASSERT_EQ(LastFrame().items.size(), 2u);
  EXPECT_EQ(LastFrame().items[0].model[3], glm::vec4(0, 7, 5, 1));
  EXPECT_EQ(LastFrame().items[1].model[3], glm::vec4(3, 0, 5, 1));
}

TEST_F(SceneComponents, PrimitivesSmallOnScreenAreDrawnWithLessDetail) {
  // Detail depends on the size on screen, so a camera is needed here, unlike in the other drawing
  // tests.
  AddCamera("Main", {0, 0, 0});
  MeshRenderer* close = AddShape("sphere", {0, 0, 3});
  MeshRenderer* far = AddShape("sphere", {0, 0, 60});
  MeshRenderer* bigFar = AddShape("sphere", {0, 0, 60});
  // Ten times the size makes up for the distance. Going by 14 pixels at 100 units, the plain
  // sphere at 60 covers about 23 and this one about 233.
  bigFar->transform()->SetLocalScale({10, 10, 10});
  AddShape("sphere", {0, 0, 100});  // about 14 pixels across
  using engine::MeshDetail;
  using engine::MeshLibrary;
  const auto full = MeshLibrary::Primitive(engine::PrimitiveType::Sphere);
  const auto low = MeshLibrary::Primitive(engine::PrimitiveType::Sphere, MeshDetail::Low);
  const auto tiny = MeshLibrary::Primitive(engine::PrimitiveType::Sphere, MeshDetail::Tiny);
  // Makes sure the three levels really differ, or the comparisons below could not tell them apart.
  ASSERT_LT(low->TriangleCount(), full->TriangleCount());
  ASSERT_LT(tiny->TriangleCount(), low->TriangleCount());
  world.Step();
  EXPECT_EQ(LastFrame().items[0].mesh, full);
  EXPECT_EQ(LastFrame().items[1].mesh, low);
  EXPECT_EQ(LastFrame().items[2].mesh, full);
  EXPECT_EQ(LastFrame().items[3].mesh, tiny);
  // A mesh of its own is never swapped, and the swap can be turned off.
  far->SetMesh(std::make_shared<engine::Mesh>(engine::Primitives::Sphere()));
  // No size is below zero, so nothing is swapped any more. The sphere moved to 90 units would
  // otherwise be small enough for less detail.
  render->lowDetailBelowPixels = 0.0f;
  close->transform()->SetPosition({0, 0, 90});
  world.Step();
  EXPECT_EQ(LastFrame().items[0].mesh, full);
  // The equal-looking sphere set above is the renderer's own mesh and must stay in use.
  EXPECT_NE(LastFrame().items[1].mesh, low);
}

// The inner scope ends the first engine before the second starts, as when an app is closed and
// opened again within one process. What was set in between lives in shared state and would
// otherwise carry over.
TEST(RenderSettings, AppStartPutsTheDefaultsBack) {
  {
    const engine::Engine previous;
    RenderSettings::SetFog(true);
    RenderSettings::SetFogEndDistance(90.0f);
    RenderSettings::SetFogColor(Color::white());
    RenderSettings::SetSkybox(std::make_shared<Material>());
    engine::Materials::Library().Create("Leftover");
  }
  const engine::Engine fresh;
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::fogStartDistance(), 0.0f);
  EXPECT_EQ(RenderSettings::fogEndDistance(), 300.0f);
  EXPECT_EQ(RenderSettings::fogColor(), Color::grey());
  EXPECT_EQ(RenderSettings::skybox(), nullptr);
  // The material library is emptied as well, so names from an earlier run cannot be found.
  EXPECT_EQ(engine::Materials::Library().Size(), 0u);
}

// The fields only hold values until the component is enabled, and at that moment they are copied
// to the shared render settings.
TEST_F(SceneComponents, SceneRenderSettingsApplyWhenTheSceneWakes) {
  GameObject* object = world.Create("Lighting");
  auto* settings = object->AddComponent<engine::SceneRenderSettings>();
  settings->fog = true;
  settings->fogColor = Color::red();
  settings->fogEndDistance = 150.0f;
  EXPECT_FALSE(RenderSettings::fog());  // fields set after waking wait for the next enable
  // Switching the object off and on enables the component again, which applies the fields set
  // above.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::fogColor(), Color::red());
  EXPECT_EQ(RenderSettings::fogEndDistance(), 150.0f);
}

// Behind an opaque panel the scene is not drawn, except once shortly after each scene load, so
// the frame that uncovers it finds its meshes and shaders ready.
TEST_F(SceneComponents, AHiddenSceneIsDrawnOnceAfterEachLoad) {
  bool hidden = true;
  // The callback refers to the local flag, so changing the flag takes effect on the next step, and
  // the world must not be stepped after this test body ends.
  render->sceneHidden = [&] { return hidden; };
  // The loader adds nothing and reports success; the load itself is what matters, not its content.
  world.engine().RegisterBuildScene(5, "Level", [](engine::Scene&, std::string&) { return true; });
  auto rendered = [&] { return render->device().FramesRendered(); };

  world.Step(3);
  EXPECT_EQ(rendered(), 0u) << "no load yet: nothing to get ready";
  // Two rounds show that the single draw is granted per load and not just once per run.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    const auto before = rendered();
    world.engine().LoadSceneAsync(5);
    world.Step();  // the load itself
    EXPECT_EQ(rendered(), before);
    world.Step();
    // The one draw comes in the step after the load, and the ten steps that follow add no other.
    EXPECT_EQ(rendered(), before + 1);
    world.Step(10);
    EXPECT_EQ(rendered(), before + 1);
  }
  hidden = false;
  const auto before = rendered();
  // With the panel gone each step draws again, so two steps add two frames.
  world.Step(2);
  EXPECT_EQ(rendered(), before + 2);
}

}  // namespace
