/*
 * Renders one small lit and fogged scene through an offscreen OpenGL context, then checks both the
 * picture and the frame data it was drawn from. FoggedScene builds the world, the test steps it,
 * and a second RenderSystem draws it on the GL device. The pixels are read back, passed through a
 * PNG file and sampled at known world points by PixelAt. At the end the frame captured by the
 * scene's own render system is compared with the one the GL system used. On a machine without a GL
 * context the test is skipped.
 */
#include <memory>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "OffscreenGl.h"
#include "RenderScene.h"
#include "platform/math/GlmConvert.h"
#include "platform/render/Light.h"
#include "platform/render/Materials.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "support/TempDir.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {

using engine::Color;
using engine::RenderSettings;
using engine::Vector3;
using render_test::ColorDistance;
using render_test::OffscreenGl;

constexpr glm::ivec2 kSize{180, 320};
const Color kFog{0.85f, 0.75f, 0.55f, 1.0f};
const Color kBackground{0.05f, 0.05f, 0.1f, 1.0f};
const Color kSparks{0.1f, 0.9f, 0.2f, 1.0f};

// A lit scene in fog built from components: a red cube before the fog starts, one well into
// it, and a burst of green sparks that hang where they were emitted.
struct FoggedScene : render_test::RenderScene {
  // The near cube is one unit deep and centred at z 4, so its front face lies at 4 - 0.5 = 3.5,
  // short of the fog start at 5.
  Vector3 nearFace{-1.0f, 0.5f, 3.5f};  // centres of the faces the camera sees
  Vector3 farFace{2.5f, 3.0f, 28.5f};
  Vector3 sparks{1.2f, -1.2f, 6.0f};
  engine::Camera* camera = nullptr;

  FoggedScene() {
    camera = AddCamera("Main Camera", {0, 0, 0});
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = kBackground;
    camera->farClipPlane = 100.0f;
    camera->nearClipPlane = 0.5f;

    engine::GameObject* sun = world.Create("Sun");
    sun->transform()->SetEulerAngles({40, -30, 0});
    sun->AddComponent<engine::Light>()->intensity = 1.1f;
    // Fog is set through static calls, so these values do not belong to the scene object. The
    // frame checks at the end of the test expect the same 5 and 40.
    RenderSettings::SetFog(true);
    RenderSettings::SetFogStartDistance(5.0f);
    RenderSettings::SetFogEndDistance(40.0f);
    RenderSettings::SetFogColor(kFog);

    auto red = engine::Materials::Library().Create("Red");
    red->SetColor({0.9f, 0.1f, 0.1f, 1});
    engine::MeshRenderer* nearCube = AddShape("cube", {-1.0f, 0.5f, 4.0f});
    nearCube->SetSharedMaterial("Red");
    engine::MeshRenderer* farCube = AddShape("cube", {2.5f, 3.0f, 30.0f});
    farCube->transform()->SetLocalScale({3, 3, 3});
    farCube->SetColor({0.9f, 0.1f, 0.1f, 1});
    // Scaled by 3, the far cube reaches 1.5 in front of its centre, which puts this face at 28.5,
    // between the fog start at 5 and its end at 40.
    farFace.z = 30.0f - 1.5f;

    engine::GameObject* pop = world.Create("Pop");
    pop->transform()->SetPosition(sparks);
    auto* burst = pop->AddComponent<engine::ParticleSystem>();
    burst->main.startSpeed = 0.0f;
    burst->main.startSize = 0.5f;
    burst->main.startColor = kSparks;
    burst->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    burst->shape.radius = 0.2f;
    // With no steady rate the single burst at time 0 is the only source of sparks, so the test can
    // demand exactly 30 of them.
    burst->emission.rateOverTime = 0.0f;
    burst->emission.bursts.push_back({0.0f, 30});
  }
};

// Projects a world point to screen coordinates and reads the pixel there; the casts drop the
// fraction. The point has to be on screen and unobstructed, or the colour belongs to something
// else.
glm::vec4 PixelAt(const engine::PixelBuffer& pixels, const engine::Camera& camera,
                  const Vector3& world) {
  const Vector3 screen = camera.WorldToScreenPoint(world);
  return pixels.ColorAt(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

TEST(SceneGlRender, ALitFoggedSceneFromComponentsDrawsOffscreen) {
  // Declared before the RenderSystem that refers to its device, so it is destroyed after it.
  OffscreenGl gl = OffscreenGl::Open(kSize);
  if (!gl.Ready()) GTEST_SKIP() << "No offscreen OpenGL context on this machine: " << gl.error;
  FoggedScene scene;
  engine::Screen::SetSize(kSize.x, kSize.y);
  engine::RenderSystem gpu(*gl.device);
  // The world must run before the draw, so that the burst has been emitted by the time the frame
  // is captured.
  scene.world.Step(2);

  gl.context->BeginFrame();
  gpu.Render();
  // Read before Present, while the frame just drawn is still the current one.
  const engine::PixelBuffer pixels = gl.context->ReadPixels();
  gl.context->Present();
  ASSERT_EQ(pixels.Width(), kSize.x);

  testing_support::TempDir dir;
  const auto path = dir.path() / "scene.png";
  std::string error;
  ASSERT_TRUE(engine::WritePng(pixels, path, error)) << error;
  int width = 0, height = 0, channels = 0;
  // The last argument asks for three channels whatever the file holds, which is why the loop below
  // can step by 3. The channels variable reports the file's own count.
  stbi_uc* png = stbi_load(path.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(png, nullptr) << stbi_failure_reason();
  std::set<std::tuple<int, int, int>> colours;
  for (int i = 0; i < width * height; ++i)
    colours.emplace(png[i * 3], png[i * 3 + 1], png[i * 3 + 2]);
  stbi_image_free(png);
  // A picture holding only the clear colour would give a set of size 1.
  EXPECT_GT(colours.size(), 20u) << "the picture is blank";

  const glm::vec4 fog = engine::ToGlm(kFog);
  const glm::vec4 nearPixel = PixelAt(pixels, *scene.camera, scene.nearFace);
  const glm::vec4 farPixel = PixelAt(pixels, *scene.camera, scene.farFace);
  EXPECT_LT(ColorDistance(farPixel, fog), ColorDistance(nearPixel, fog));
  // Neither fog nor background could pass here: fog has red 0.85 against 2 * 0.75 = 1.5, the
  // background 0.05 against 0.1.
  EXPECT_GT(nearPixel.r, 2.0f * nearPixel.g) << "the near cube keeps its red";
  const glm::vec4 sparkPixel = PixelAt(pixels, *scene.camera, scene.sparks);
  // The spark colour has green 0.8 above red, while in the background the two are equal and in the
  // fog red is the higher, so the 0.2 margin tells them apart.
  EXPECT_GT(sparkPixel.g, sparkPixel.r + 0.2f) << "the sparks are drawn";

  // The headless run sees what the GPU drew from.
  const engine::RenderFrame& headless = scene.LastFrame();
  const engine::RenderFrame& drawn = gpu.frame();
  ASSERT_EQ(headless.cameras.size(), 1u);
  EXPECT_EQ(headless.cameras[0].nearClip, 0.5f);
  EXPECT_EQ(headless.cameras[0].farClip, 100.0f);
  EXPECT_EQ(headless.cameras[0].farClip, drawn.cameras[0].farClip);
  EXPECT_TRUE(headless.fog.enabled);
  EXPECT_EQ(headless.fog.start, 5.0f);
  EXPECT_EQ(headless.fog.end, 40.0f);
  EXPECT_EQ(headless.fog.color, fog);
  ASSERT_EQ(headless.particles.size(), 30u);
  // Both sizes are asserted first because the loop uses one index for both lists.
  ASSERT_EQ(drawn.particles.size(), 30u);
  for (std::size_t i = 0; i < headless.particles.size(); ++i) {
    EXPECT_EQ(headless.particles[i].color, engine::ToGlm(kSparks));
    EXPECT_EQ(headless.particles[i].position, drawn.particles[i].position);
  }
  EXPECT_EQ(gpu.device().LastPlan().DrawnItemCount(), 2u);
  EXPECT_EQ(scene.render->device().LastPlan().DrawnItemCount(), 2u);
}

}  // namespace
