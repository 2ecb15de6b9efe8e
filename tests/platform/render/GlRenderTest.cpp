/*
 * Draws small frames into an offscreen OpenGL context, reads the pixels back and compares chosen
 * ones with expected colours. A test builds a RenderFrame, usually from BlackFrame or FogScene,
 * passes it to OffscreenGl::Draw and finds its sample points with PixelOf, which takes the camera,
 * the size and a world point. The device's last plan and mesh cache are checked beside the pixels.
 * Two tests compare whole results: the plan of NullGraphicsDevice with the GPU device's, and an
 * OpenGL ES picture with the desktop one. Where a needed context cannot be opened, the test is
 * skipped.
 */
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "OffscreenGl.h"
#include "platform/render/CameraMath.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/NullGraphicsDevice.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Primitives.h"
#include "support/TempDir.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {

using engine::BlendMode;
using engine::DrawItem;
using engine::Material;
using engine::MeshBuilder;
using engine::PixelBuffer;
using engine::RenderFrame;
using engine::ShadingModel;
using render_test::ColorDistance;
using render_test::ColorNear;
using render_test::OffscreenGl;
using render_test::PixelOf;

constexpr glm::ivec2 kSize{120, 200};
// One step of an 8-bit colour channel; tolerances of one or two of these leave room for little
// more than rounding.
constexpr float kByte = 1.0f / 255.0f;

std::shared_ptr<Material> MakeMaterial(const glm::vec4& color, BlendMode mode = BlendMode::Opaque,
                                       ShadingModel shading = ShadingModel::Lit) {
  auto material = std::make_shared<Material>("Test");
  material->SetColor(color);
  material->SetMode(mode);
  material->SetShading(shading);
  return material;
}

// Makes a new Mesh object at every call; the batch tests below call it once and share the pointer
// between their items.
std::shared_ptr<const engine::Mesh> SharedMesh(engine::PrimitiveType type) {
  return std::make_shared<engine::Mesh>(engine::Primitives::Create(type));
}

DrawItem Item(engine::PrimitiveType type, std::shared_ptr<const Material> material,
              const glm::vec3& at, float scale = 1.0f) {
  return DrawItem{SharedMesh(type),
                  std::move(material),
                  MeshBuilder::Trs(at, {1, 0, 0, 0}, glm::vec3(scale)),
                  0,
                  {}};
}

// With solid black behind the items, a sampled colour comes from what was drawn. The far clip of
// 200 lies beyond FogScene's last cube, which ends at z = 75.
RenderFrame BlackFrame() {
  RenderFrame frame;
  frame.cameras.emplace_back();
  frame.cameras[0].clearFlags = engine::CameraClearFlags::SolidColor;
  frame.cameras[0].backgroundColor = {0, 0, 0, 1};
  frame.cameras[0].farClip = 200.0f;
  return frame;
}

// A small lit scene in fog: a cube before the fog starts, one well into it and one past its
// end, each seen in its own part of the screen; the points are on their front faces.
struct FogScene {
  RenderFrame frame;
  // The z values are the cubes' centres less half their size: 4 - 0.5 = 3.5, 30 - 2 = 28 and 70 -
  // 5 = 65. Moving or scaling a cube means moving its point too.
  glm::vec3 nearPoint{-0.5f, -0.8f, 3.5f};
  glm::vec3 farPoint{-3.0f, 6.0f, 28.0f};
  glm::vec3 beyondPoint{10.0f, 8.0f, 65.0f};
  glm::vec4 fogColor{0.85f, 0.75f, 0.55f, 1.0f};
  // Red rises and blue falls from bottom to top, which the row-by-row sky check depends on.
  glm::vec4 skyBottom{0.1f, 0.3f, 0.9f, 1.0f};
  glm::vec4 skyTop{0.95f, 0.6f, 0.2f, 1.0f};

  FogScene() {
    frame = BlackFrame();
    frame.cameras[0].clearFlags = engine::CameraClearFlags::Skybox;
    auto sky = std::make_shared<Material>("Sky");
    sky->SetColor(Material::kColor, skyBottom);
    sky->SetColor(Material::kColor2, skyTop);
    frame.skyMaterial = sky;
    frame.lights[0] = {{0.2f, -0.4f, 1.0f}, {1, 1, 1, 1}, 0.9f, true};
    frame.ambientColor = {0.35f, 0.35f, 0.4f, 1.0f};
    frame.fog = {true, 5.0f, 40.0f, fogColor};
    const auto red = MakeMaterial({0.8f, 0.2f, 0.2f, 1.0f});
    frame.items.push_back(Item(engine::PrimitiveType::Cube, red, {-0.5f, -0.8f, 4.0f}));
    frame.items.push_back(Item(engine::PrimitiveType::Cube, red, {-3.0f, 6.0f, 30.0f}, 4.0f));
    frame.items.push_back(Item(engine::PrimitiveType::Cube, red, {10.0f, 8.0f, 70.0f}, 10.0f));
  }

  // Works for pixels drawn at kSize with this scene's first camera; another size would sample the
  // wrong spot.
  glm::vec4 At(const PixelBuffer& pixels, const glm::vec3& world) const {
    const glm::ivec2 p = PixelOf(frame.cameras[0], kSize, world);
    return pixels.ColorAt(p.x, p.y);
  }
};

class GlRender : public ::testing::Test {
 protected:
  // Opens a new context and device for each test of the fixture, so counts such as the cached
  // meshes start afresh. Skipping in SetUp keeps the test body from running on a device that is
  // not there.
  void SetUp() override {
    gl_ = OffscreenGl::Open(kSize);
    if (!gl_.Ready()) GTEST_SKIP() << "No offscreen OpenGL context on this machine: " << gl_.error;
  }
  OffscreenGl gl_;
};

TEST_F(GlRender, OffscreenContextReportsItsVersionAndSize) {
  EXPECT_TRUE(gl_.context->IsOffscreen());
  EXPECT_EQ(gl_.context->DrawableSize(), kSize);
  EXPECT_FALSE(gl_.device->IsEs());
  const std::string version = gl_.device->VersionText();
  ASSERT_FALSE(version.empty());
  EXPECT_GE(std::stof(version), 3.3f) << version;
}

TEST_F(GlRender, FogFadesFarObjectsTowardsTheFogColour) {
  const FogScene scene;
  const PixelBuffer pixels = gl_.Draw(scene.frame);
  // Distinct colours are counted first: a blank or flat frame would have very few, and its failure
  // is clearer here than in the samples below.
  std::set<std::tuple<int, int, int>> colours;
  for (int y = 0; y < pixels.Height(); ++y) {
    for (int x = 0; x < pixels.Width(); ++x) {
      const auto p = pixels.At(x, y);
      colours.emplace(p.r, p.g, p.b);
    }
  }
  EXPECT_GT(colours.size(), 50u) << "the frame is nearly blank";

  const glm::vec4 nearColor = scene.At(pixels, scene.nearPoint);
  const glm::vec4 farColor = scene.At(pixels, scene.farPoint);
  const glm::vec4 beyondColor = scene.At(pixels, scene.beyondPoint);
  // The material's red is four times its green and the cube stands before the fog start, so a
  // ratio above 2 survives the slightly blue ambient light.
  EXPECT_GT(nearColor.r, 2.0f * nearColor.g) << "the near cube should show its own red";
  EXPECT_LT(ColorDistance(farColor, scene.fogColor), ColorDistance(nearColor, scene.fogColor));
  EXPECT_GT(ColorDistance(farColor, scene.fogColor), 0.05f) << "only partly fogged";
  EXPECT_TRUE(ColorNear(beyondColor, scene.fogColor, 2 * kByte)) << "past the fog end";
}

TEST_F(GlRender, SkyGoesFromItsBottomColourToItsTopColourUnfogged) {
  FogScene scene;
  scene.frame.items.clear();
  const PixelBuffer pixels = gl_.Draw(scene.frame);
  const int x = kSize.x / 2;
  // Row 0 is the bottom of the picture. Fog is still switched on in this scene, so a fogged sky
  // would miss these colours.
  EXPECT_TRUE(ColorNear(pixels.ColorAt(x, 0), scene.skyBottom, 0.02f));
  EXPECT_TRUE(ColorNear(pixels.ColorAt(x, kSize.y - 1), scene.skyTop, 0.02f));
  EXPECT_TRUE(
      ColorNear(pixels.ColorAt(x, kSize.y / 2), (scene.skyBottom + scene.skyTop) * 0.5f, 0.02f));
  for (int y = 1; y < kSize.y; ++y) {
    ASSERT_GE(pixels.At(x, y).r, pixels.At(x, y - 1).r) << "row " << y;
    ASSERT_LE(pixels.At(x, y).b, pixels.At(x, y - 1).b) << "row " << y;
  }

  // The sky material stays in the frame; the clear flags alone decide that it is not drawn.
  scene.frame.cameras[0].clearFlags = engine::CameraClearFlags::SolidColor;
  scene.frame.cameras[0].backgroundColor = {0.2f, 0.8f, 0.4f, 1.0f};
  const PixelBuffer solid = gl_.Draw(scene.frame);
  EXPECT_TRUE(ColorNear(solid.ColorAt(x, kSize.y - 1), {0.2f, 0.8f, 0.4f, 1.0f}, kByte));
}

TEST_F(GlRender, LightsShadeTheSideOfASphereThatFacesThem) {
  RenderFrame frame = BlackFrame();
  frame.ambientColor = {0.2f, 0.2f, 0.2f, 1.0f};
  frame.items.push_back(
      Item(engine::PrimitiveType::Sphere, MakeMaterial(glm::vec4(1.0f)), {0, 0, 3}, 2.0f));
  const glm::vec3 leftSide(-0.7f, 0.0f, 2.3f);  // both on the sphere, facing the camera
  const glm::vec3 rightSide(0.7f, 0.0f, 2.3f);
  const struct {
    bool enabled;
    float expectedGap;
  } cases[] = {{true, 0.4f}, {false, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.enabled ? "light on" : "light off");
    frame.lights[1] = {{1, 0, 0}, {1, 1, 1, 1}, 1.0f, c.enabled};  // travels left to right
    const PixelBuffer pixels = gl_.Draw(frame);
    const glm::ivec2 l = PixelOf(frame.cameras[0], kSize, leftSide);
    const glm::ivec2 r = PixelOf(frame.cameras[0], kSize, rightSide);
    const float left = pixels.ColorAt(l.x, l.y).r;
    const float right = pixels.ColorAt(r.x, r.y).r;
    if (c.enabled) {
      // The left normal has a part of about 0.7 facing the light and the right one faces away, so
      // 0.4 leaves a good margin.
      EXPECT_GT(left - right, c.expectedGap) << left << " vs " << right;
    } else {
      EXPECT_NEAR(left, right, 2 * kByte);
    }
    // The material is white, so ambient light of 0.2, of which this side keeps 0.85, gives 0.17
    // whether the light is on or off.
    EXPECT_NEAR(right, 0.2f * 0.85f, 0.03f) << "the far side gets soft ambient only";
  }
}

TEST_F(GlRender, TransparentItemsBlendOverOpaqueOnesFarthestFirst) {
  RenderFrame frame = BlackFrame();
  const auto unlit = [](const glm::vec4& c, BlendMode mode) {
    return MakeMaterial(c, mode, ShadingModel::Unlit);
  };
  // Submitted nearest first and before the wall they cover: the plan reorders them.
  frame.items.push_back(
      Item(engine::PrimitiveType::Quad, unlit({0, 1, 0, 0.5f}, BlendMode::Transparent), {0, 0, 3}));
  frame.items.push_back(
      Item(engine::PrimitiveType::Quad, unlit({1, 0, 0, 0.5f}, BlendMode::Transparent), {0, 0, 4}));
  frame.items.push_back(
      Item(engine::PrimitiveType::Quad, unlit({1, 1, 1, 1}, BlendMode::Opaque), {0, 0, 6}, 5.0f));
  const PixelBuffer pixels = gl_.Draw(frame);
  // green over (red over white)
  EXPECT_TRUE(ColorNear(pixels.ColorAt(kSize.x / 2, kSize.y / 2), {0.5f, 0.75f, 0.25f, 1}, 0.02f));
}

TEST_F(GlRender, ParticlesAndTrailsDrawInTheirColours) {
  RenderFrame frame = BlackFrame();
  // The nearer particle is submitted first and still ends up in front.
  frame.particles = {{{0, 0, 5}, 1.0f, {0, 1, 0, 1}, 0}, {{0, 0, 8}, 4.0f, {1, 0, 0, 1}, 0}};
  frame.trails.resize(1);
  // Seven points, one apart, at a height of 3; half the width is 0.4, so the sample at 4.5 is
  // clear of the strip.
  for (float x = -3.0f; x <= 3.0f; x += 1.0f) {
    frame.trails[0].points.push_back({{x, 3.0f, 10.0f}, 0.8f, {0, 0.5f, 1, 1}});
  }
  const PixelBuffer pixels = gl_.Draw(frame);
  const engine::FrameCamera& camera = frame.cameras[0];
  const glm::ivec2 centre = PixelOf(camera, kSize, {0, 0, 5});
  // Seen from the camera, x = 1 at depth 8 is 0.125 off the axis, past the green edge at 0.5 / 5 =
  // 0.1 and well inside the red radius of 2.
  const glm::ivec2 redRim = PixelOf(camera, kSize, {1.0f, 0, 8});  // outside the green one
  const glm::ivec2 onTrail = PixelOf(camera, kSize, {1.5f, 3.0f, 10.0f});
  const glm::ivec2 offTrail = PixelOf(camera, kSize, {1.5f, 4.5f, 10.0f});
  // 0.48 in both directions is about 0.68 from the centre: inside the square quad, outside the
  // circle of radius 0.5.
  const glm::ivec2 quadCorner = PixelOf(camera, kSize, {0.48f, 0.48f, 5});
  EXPECT_TRUE(ColorNear(pixels.ColorAt(centre.x, centre.y), {0, 1, 0, 1}, 2 * kByte));
  EXPECT_TRUE(ColorNear(pixels.ColorAt(redRim.x, redRim.y), {1, 0, 0, 1}, 0.05f));
  EXPECT_TRUE(ColorNear(pixels.ColorAt(onTrail.x, onTrail.y), {0, 0.5f, 1, 1}, 2 * kByte));
  EXPECT_TRUE(ColorNear(pixels.ColorAt(offTrail.x, offTrail.y), {0, 0, 0, 1}, kByte));
  // Particles are round: the corner of the green particle's quad shows the red one behind.
  EXPECT_GT(pixels.ColorAt(quadCorner.x, quadCorner.y).r, 0.9f);
  EXPECT_EQ(gl_.device->LastPlan().DrawnParticleCount(), 2u);
}

TEST_F(GlRender, OneBatchDrawsEachItemWithItsOwnColourAndMatrix) {
  RenderFrame frame = BlackFrame();
  const auto mesh = SharedMesh(engine::PrimitiveType::Quad);
  const auto white = MakeMaterial({1, 1, 1, 1}, BlendMode::Opaque, ShadingModel::Unlit);
  auto yellow = std::make_shared<Material>(*white);  // a copy that differs in colour only
  yellow->SetColor({1, 1, 0, 1});
  struct Case {
    glm::vec3 at;
    std::shared_ptr<const Material> material;
    // Empty means the material's own colour; a value replaces it for this item.
    std::optional<glm::vec4> color;
    glm::vec4 expected;
  };
  const Case cases[] = {
      {{-1.2f, 1.5f, 6}, white, glm::vec4(1, 0, 0, 1), {1, 0, 0, 1}},
      {{1.2f, 1.5f, 6}, white, glm::vec4(0, 0, 1, 1), {0, 0, 1, 1}},
      {{-1.2f, -1.5f, 6}, white, std::nullopt, {1, 1, 1, 1}},
      {{1.2f, -1.5f, 6}, yellow, std::nullopt, {1, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    frame.items.push_back(DrawItem{mesh, c.material, MeshBuilder::Trs(c.at), 0, c.color});
  }
  const PixelBuffer pixels = gl_.Draw(frame);
  // With a single batch, the pixel checks below prove that colour and matrix are taken from the
  // item and not from the batch.
  EXPECT_EQ(gl_.device->LastPlan().BatchCount(), 1u);
  for (const Case& c : cases) {
    const glm::ivec2 p = PixelOf(frame.cameras[0], kSize, c.at);
    EXPECT_TRUE(ColorNear(pixels.ColorAt(p.x, p.y), c.expected, 0.02f))
        << "item at " << c.at.x << ", " << c.at.y;
  }
}

TEST_F(GlRender, BatchesOfTransparentItemsStillBlendFarthestFirst) {
  RenderFrame frame = BlackFrame();
  const auto glass = MakeMaterial({1, 1, 1, 0.5f}, BlendMode::Transparent, ShadingModel::Unlit);
  const auto mesh = SharedMesh(engine::PrimitiveType::Quad);
  // One look and mesh, so one batch; green nearest, over red, over white.
  frame.items.push_back(
      DrawItem{mesh, glass, MeshBuilder::Trs({0, 0, 3}), 0, glm::vec4(0, 1, 0, 0.5f)});
  frame.items.push_back(
      DrawItem{mesh, glass, MeshBuilder::Trs({0, 0, 4}), 0, glm::vec4(1, 0, 0, 0.5f)});
  frame.items.push_back(Item(engine::PrimitiveType::Quad,
                             MakeMaterial({1, 1, 1, 1}, BlendMode::Opaque, ShadingModel::Unlit),
                             {0, 0, 6}, 5.0f));
  const PixelBuffer pixels = gl_.Draw(frame);
  // The two panes share one batch, so their order inside it decides the result; reversed it would
  // be (0.75, 0.5, 0.25). The wall is opaque and is not in this list.
  ASSERT_EQ(gl_.device->LastPlan().passes[0].transparentBatches.size(), 1u);
  EXPECT_TRUE(ColorNear(pixels.ColorAt(kSize.x / 2, kSize.y / 2), {0.5f, 0.75f, 0.25f, 1}, 0.02f));
}

TEST_F(GlRender, CamerasDrawInDepthOrderIntoTheirRects) {
  RenderFrame frame = BlackFrame();
  frame.cameras[0].backgroundColor = {1, 0, 0, 1};
  frame.cameras.push_back(frame.cameras[0]);
  frame.cameras[1].backgroundColor = {0, 0, 1, 1};
  // Covers the right half, x from 60 to 119, so the samples at 10 and 110 fall one in each half.
  frame.cameras[1].rect = {0.5f, 0.0f, 0.5f, 1.0f};
  const struct {
    float secondDepth;
    glm::vec4 right;
  } cases[] = {{1.0f, {0, 0, 1, 1}}, {-1.0f, {1, 0, 0, 1}}};
  for (const auto& c : cases) {
    // At depth 1 the second camera draws later and its blue remains on the right; at -1 the
    // full-screen camera follows and clears it to red.
    frame.cameras[1].depth = c.secondDepth;
    const PixelBuffer pixels = gl_.Draw(frame);
    EXPECT_TRUE(ColorNear(pixels.ColorAt(10, 100), {1, 0, 0, 1}, kByte));
    EXPECT_TRUE(ColorNear(pixels.ColorAt(110, 100), c.right, kByte));
  }
}

TEST_F(GlRender, ChangedMeshesAreUploadedAgainAndGoneOnesFreed) {
  RenderFrame frame = BlackFrame();
  auto mesh = std::make_shared<engine::Mesh>(engine::Primitives::Quad());
  frame.items.push_back(DrawItem{mesh,
                                 MakeMaterial({1, 1, 1, 1}, BlendMode::Opaque, ShadingModel::Unlit),
                                 MeshBuilder::Trs({-1, 0, 5}),
                                 0,
                                 {}});
  const glm::ivec2 left = PixelOf(frame.cameras[0], kSize, {-1, 0, 5});
  const glm::ivec2 right = PixelOf(frame.cameras[0], kSize, {1, 0, 5});
  EXPECT_GT(gl_.Draw(frame).ColorAt(left.x, left.y).r, 0.9f);

  // The quad moves by 2 in its own space, so the item at x = -1 shows it at x = 1.
  const engine::Mesh shifted = MeshBuilder().AddQuad(MeshBuilder::Trs({2, 0, 0})).Build("Shifted");
  // The Mesh object stays the same while its contents change, so the device has to notice the
  // change instead of going by the pointer; the cache still holds one entry afterwards.
  mesh->SetGeometry(shifted.Vertices(), shifted.Indices());
  const PixelBuffer pixels = gl_.Draw(frame);
  EXPECT_LT(pixels.ColorAt(left.x, left.y).r, 0.1f);
  EXPECT_GT(pixels.ColorAt(right.x, right.y).r, 0.9f);
  EXPECT_EQ(gl_.device->CachedMeshCount(), 1u);

  // Both the frame and the local pointer hold the mesh, so both must let go before the next draw
  // can drop the cached copy.
  frame.items.clear();
  mesh.reset();
  gl_.Draw(frame);
  EXPECT_EQ(gl_.device->CachedMeshCount(), 0u);
}

TEST_F(GlRender, ScreenshotHoldsTheFrameTopRowFirst) {
  const PixelBuffer pixels = gl_.Draw(FogScene().frame);
  testing_support::TempDir dir;
  const auto path = dir.path() / "frame.png";
  std::string error;
  ASSERT_TRUE(engine::WritePng(pixels, path, error)) << error;

  int width = 0, height = 0, channels = 0;
  // Asking for 4 channels fixes the stride used below, whatever the file holds.
  stbi_uc* decoded = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
  ASSERT_EQ(glm::ivec2(width, height), kSize);
  std::size_t mismatches = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // PNG rows run from the top and PixelBuffer rows from the bottom, so y = 0 is compared with
      // row 199.
      const stbi_uc* png = decoded + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
      const glm::u8vec4 gl = pixels.At(x, y);
      // Mismatches are counted so that a wrong picture reports one number and not up to 24000
      // failures. Alpha in the file must be 255.
      if (png[0] != gl.r || png[1] != gl.g || png[2] != gl.b || png[3] != 255) ++mismatches;
    }
  }
  stbi_image_free(decoded);
  EXPECT_EQ(mismatches, 0u);
}

TEST_F(GlRender, NullDevicePlansTheFrameTheWayTheGpuDrawsIt) {
  FogScene scene;
  scene.frame.particles = {{{0, 0, 5}, 1, {1, 1, 0, 1}, 0}, {{0, 0, -5}, 1, {1, 1, 0, 1}, 0}};
  // Behind the camera, so it adds one culled item; the particle at -5 is left out without being
  // counted there.
  scene.frame.items.push_back(Item(engine::PrimitiveType::Cube, nullptr, {0, 0, -20}));
  engine::NullGraphicsDevice null;
  gl_.Draw(scene.frame);
  null.Render(scene.frame, kSize);
  const auto& gpu = gl_.device->LastPlan().passes;
  const auto& headless = null.LastPlan().passes;
  ASSERT_EQ(gpu.size(), headless.size());
  for (std::size_t i = 0; i < gpu.size(); ++i) {
    EXPECT_EQ(gpu[i].pixelRect, headless[i].pixelRect);
    EXPECT_EQ(gpu[i].opaque, headless[i].opaque);
    EXPECT_EQ(gpu[i].transparent, headless[i].transparent);
    EXPECT_EQ(gpu[i].particles, headless[i].particles);
    EXPECT_EQ(gpu[i].culled, headless[i].culled);
    EXPECT_EQ(gpu[i].drawsSky, headless[i].drawsSky);
  }
  // Fixed counts make sure that the comparison above did not pass on empty lists.
  EXPECT_EQ(headless[0].opaque.size(), 3u);
  EXPECT_EQ(headless[0].culled, 1u);
  EXPECT_EQ(headless[0].particles.size(), 1u);
}

// Phones run GL ES 3.0: the same shader text, with the ES prefix, draws the same picture.
TEST(GlRenderEs, EsContextDrawsWhatTheDesktopContextDraws) {
  const FogScene scene;
  PixelBuffer desktop;
  {
    // The block ends the life of the desktop OffscreenGl before the ES one is opened; the pixels
    // outlive it in desktop.
    OffscreenGl gl = OffscreenGl::Open(kSize);
    if (!gl.Ready()) GTEST_SKIP() << "No offscreen OpenGL context on this machine: " << gl.error;
    desktop = gl.Draw(scene.frame);
  }
  OffscreenGl gl = OffscreenGl::Open(kSize, engine::GlApi::Es30);
  if (!gl.Ready())
    GTEST_SKIP() << "No offscreen OpenGL ES 3.0 context on this machine: " << gl.error;
  EXPECT_TRUE(gl.device->IsEs());
  EXPECT_NE(gl.device->VersionText().find("OpenGL ES 3"), std::string::npos)
      << gl.device->VersionText();
  const PixelBuffer es = gl.Draw(scene.frame);
  double difference = 0.0;
  for (int y = 0; y < kSize.y; ++y) {
    for (int x = 0; x < kSize.x; ++x)
      difference += ColorDistance(es.ColorAt(x, y), desktop.ColorAt(x, y));
  }
  // An average over the picture, so small differences in rounding or at edges pass; the sample on
  // the fogged cube below checks one spot strictly.
  EXPECT_LT(difference / (kSize.x * kSize.y), 0.01);
  EXPECT_TRUE(ColorNear(scene.At(es, scene.beyondPoint), scene.fogColor, 2 * kByte));
}

}  // namespace
