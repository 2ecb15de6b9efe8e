/*
 * Checks how FramePlan::Build sorts a frame into passes, one per camera that draws, holding
 * indices into the frame's items, particles and trails. Most tests add items through the fixture
 * and then call OnlyPass, which plans for a single camera at the origin looking along +Z, so z is
 * the distance from it. Opaque items are expected nearest first and transparent ones farthest
 * first, and batches are ranges over the planned order. The last test sends a frame through
 * NullGraphicsDevice and reads back its copy and its plan.
 */
#include <memory>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Material.h"
#include "platform/render/NullGraphicsDevice.h"
#include "platform/render/Primitives.h"

namespace {

using engine::CameraPass;
using engine::DrawItem;
using engine::FramePlan;
using engine::RenderFrame;

class FramePlanTest : public ::testing::Test {
 protected:
  FramePlanTest() {
    opaque_->SetColor({0.8f, 0.2f, 0.2f, 1.0f});
    glass_->SetMode(engine::BlendMode::Transparent);
    frame_.cameras.emplace_back();
  }

  // Returns the item's index, which is what the plan's lists hold.
  std::size_t AddItem(const glm::vec3& at, std::shared_ptr<const engine::Material> material,
                      int layer = 0) {
    frame_.items.push_back(
        DrawItem{cube_, std::move(material), glm::translate(glm::mat4(1.0f), at), layer, {}});
    return frame_.items.size() - 1;
  }

  // Call it after the last change to the frame. The reference points into plan_, and another call
  // replaces what it refers to.
  const CameraPass& OnlyPass() {
    plan_ = FramePlan::Build(frame_, {100, 100});
    EXPECT_EQ(plan_.passes.size(), 1u);
    return plan_.passes.front();
  }

  std::shared_ptr<const engine::Mesh> cube_ =
      std::make_shared<engine::Mesh>(engine::Primitives::Cube());
  std::shared_ptr<engine::Material> opaque_ = std::make_shared<engine::Material>("Wall");
  std::shared_ptr<engine::Material> glass_ = std::make_shared<engine::Material>("Glass");
  RenderFrame frame_;
  FramePlan plan_;
};

TEST_F(FramePlanTest, CamerasDrawByDepthAndOnlyWhenEnabledWithARect) {
  // Camera 2 is off and camera 3 gets a rect of zero width, so two passes remain, and depth -1
  // puts camera 1 before camera 0.
  frame_.cameras.resize(4);
  frame_.cameras[0].depth = 5;
  frame_.cameras[1].depth = -1;
  frame_.cameras[2].enabled = false;
  frame_.cameras[3].rect = {0.2f, 0.2f, 0.0f, 0.5f};
  const FramePlan plan = FramePlan::Build(frame_, {100, 100});
  ASSERT_EQ(plan.passes.size(), 2u);
  EXPECT_EQ(plan.passes[0].cameraIndex, 1u);
  EXPECT_EQ(plan.passes[1].cameraIndex, 0u);
  EXPECT_EQ(plan.passes[0].pixelRect, glm::ivec4(0, 0, 100, 100));
}

TEST_F(FramePlanTest, OpaqueNearestFirstTransparentFarthestFirst) {
  const auto farWall = AddItem({0, 0, 30}, opaque_);
  const auto nearGlass = AddItem({0, 0, 5}, glass_);
  const auto nearWall = AddItem({0, 0, 6}, opaque_);
  const auto farGlass = AddItem({0, 0, 20}, glass_);
  // An item without a material is planned as opaque, here between the walls at 6 and 30.
  const auto noMaterial = AddItem({0, 0, 10}, nullptr);
  const CameraPass& pass = OnlyPass();
  EXPECT_EQ(pass.opaque, (std::vector<std::size_t>{nearWall, noMaterial, farWall}));
  EXPECT_EQ(pass.transparent, (std::vector<std::size_t>{farGlass, nearGlass}));
  EXPECT_EQ(plan_.DrawnItemCount(), 5u);
}

TEST_F(FramePlanTest, OpaqueItemsBatchByMeshAndLookWhateverTheirColour) {
  auto recoloured = std::make_shared<engine::Material>(*opaque_);  // a copy that differs in colour
  recoloured->SetColor({0, 0, 1, 1});
  // Emission counts as part of the look, unlike the main colour, so this copy gets a batch to
  // itself.
  auto glowing = std::make_shared<engine::Material>(*opaque_);
  glowing->SetColor(engine::Material::kEmissionColor, {1, 0, 0, 1});
  const auto wallFar = AddItem({0, 0, 30}, opaque_);
  const auto glowNear = AddItem({0, 0, 4}, glowing);
  const auto blueMid = AddItem({0, 0, 10}, recoloured);
  const auto wallNear = AddItem({0, 0, 6}, opaque_);
  const auto plainNear = AddItem({0, 0, 8}, nullptr);
  frame_.items[wallNear].color = glm::vec4(0, 1, 0, 1);  // a renderer's own colour
  const auto plainFar = AddItem({0, 0, 40}, nullptr);
  // The same place and colour as wallNear, so the mesh alone keeps it out of that batch.
  frame_.items.push_back(frame_.items[wallNear]);
  frame_.items.back().mesh = std::make_shared<engine::Mesh>(engine::Primitives::Sphere());
  const auto sphere = frame_.items.size() - 1;

  const CameraPass& pass = OnlyPass();
  // Batches come in the order of their nearest item, nearest first within each.
  EXPECT_EQ(pass.opaqueByBatch, (std::vector<std::size_t>{glowNear, wallNear, blueMid, wallFar,
                                                          sphere, plainNear, plainFar}));
  ASSERT_EQ(pass.opaqueBatches.size(), 4u);
  const std::vector<std::size_t> counts = {pass.opaqueBatches[0].count, pass.opaqueBatches[1].count,
                                           pass.opaqueBatches[2].count,
                                           pass.opaqueBatches[3].count};
  // The wall batch holds the distances 6, 10 and 30. The items without a material, at 8 and 40,
  // form the last batch, which begins after 1 + 3 + 1 = 5 entries.
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 3, 1, 2}));
  EXPECT_EQ(pass.opaqueBatches[3].first, 5u);
  EXPECT_EQ(plan_.BatchCount(), 4u);
}

// Merging the fourth item into the first batch would draw the pane at 10 before the one at 20 and
// blend them in the wrong order. The three runs therefore start at 0, 2 and 3.
TEST_F(FramePlanTest, TransparentBatchesAreRunsOfNeighboursSoBlendingKeepsItsOrder) {
  auto tinted = std::make_shared<engine::Material>(*glass_);
  tinted->SetColor({1, 0, 0, 0.5f});
  auto doubleSided = std::make_shared<engine::Material>(*glass_);
  doubleSided->SetDoubleSided(true);
  AddItem({0, 0, 40}, glass_);
  AddItem({0, 0, 30}, tinted);       // joins the run: only the colour differs
  AddItem({0, 0, 20}, doubleSided);  // breaks it
  AddItem({0, 0, 10}, glass_);       // a new run, though it matches the first
  const CameraPass& pass = OnlyPass();
  ASSERT_EQ(pass.transparentBatches.size(), 3u);
  EXPECT_EQ(pass.transparentBatches[0].count, 2u);
  EXPECT_EQ(pass.transparentBatches[1].first, 2u);
  EXPECT_EQ(pass.transparentBatches[2].first, 3u);
}

TEST_F(FramePlanTest, LeavesOutWhatTheCameraCannotSee) {
  AddItem({0, 0, 10}, opaque_);          // seen
  AddItem({0, 0, -10}, opaque_);         // behind
  AddItem({0, 0, 2000}, opaque_);        // past the far clip
  AddItem({50, 0, 10}, opaque_);         // off to the side
  AddItem({0, 0, 10}, opaque_, 3);       // layer the camera does not draw
  // Takes index 5, so the straddling cube below has index 6.
  frame_.items.push_back(DrawItem{});    // no mesh
  AddItem({0.0f, 0.0f, 0.1f}, opaque_);  // straddles the near plane: still drawn
  frame_.cameras[0].cullingMask = ~(1u << 3);
  const CameraPass& pass = OnlyPass();
  // The cube at 0.1 reaches from -0.4 to 0.6 and sorts before the one at 10.
  EXPECT_EQ(pass.opaque, (std::vector<std::size_t>{6, 0}));
  // Behind, too far and to the side make three; the item on the masked layer is not counted here,
  // and the one without a mesh counts as skipped.
  EXPECT_EQ(pass.culled, 3u);
  EXPECT_EQ(plan_.skippedItems, 1u);
}

TEST_F(FramePlanTest, ParticlesFarthestFirstAndTrailsNeedTwoPoints) {
  frame_.particles = {{{0, 0, 4}, 1, {0, 1, 0, 1}, 0},
                      {{0, 0, 9}, 1, {1, 0, 0, 1}, 0},
                      {{0, 0, -3}, 1, {0, 0, 1, 1}, 0}};
  frame_.trails.resize(3);
  frame_.trails[0].points = {{{0, 0, 5}, 0.2f, glm::vec4(1)}, {{1, 0, 5}, 0.2f, glm::vec4(1)}};
  frame_.trails[1].points = {{{0, 0, 5}, 0.2f, glm::vec4(1)}};
  frame_.trails[2] = frame_.trails[0];
  frame_.trails[2].layer = 31;
  // Lets layer 0 through and nothing else, which drops the copied trail on layer 31; the second
  // trail falls out for having one point.
  frame_.cameras[0].cullingMask = 1u;
  const CameraPass& pass = OnlyPass();
  EXPECT_EQ(pass.particles, (std::vector<std::size_t>{1, 0}));
  EXPECT_EQ(pass.trails, (std::vector<std::size_t>{0}));
}

TEST_F(FramePlanTest, SkyOnlyForSkyboxCamerasOfAFrameWithASky) {
  frame_.cameras.resize(2);
  frame_.cameras[1].clearFlags = engine::CameraClearFlags::SolidColor;
  // The first camera keeps its default clear flags, which allow a sky, but none is drawn until the
  // frame has a sky material.
  EXPECT_FALSE(FramePlan::Build(frame_, {10, 10}).passes[0].drawsSky);
  frame_.skyMaterial = std::make_shared<engine::Material>("Sky");
  const FramePlan plan = FramePlan::Build(frame_, {10, 10});
  EXPECT_TRUE(plan.passes[0].drawsSky);
  EXPECT_FALSE(plan.passes[1].drawsSky);
}

TEST_F(FramePlanTest, NullDeviceKeepsTheFrameItWasGiven) {
  engine::NullGraphicsDevice device;
  EXPECT_EQ(device.VersionText(), "none");
  frame_.fog = {true, 12.0f, 80.0f, {0.6f, 0.7f, 0.9f, 1.0f}};
  frame_.cameras[0].nearClip = 0.5f;
  frame_.cameras[0].farClip = 150.0f;
  frame_.lights[1] = {{1, 0, 0}, {1, 0.5f, 0.5f, 1}, 0.7f, true};
  AddItem({0, 0, 10}, glass_);
  frame_.particles.push_back({{0, 0, 5}, 0.5f, {1, 0.9215686f, 0.0156863f, 1}, 0});
  device.Render(frame_, {540, 960});
  frame_.ClearContents();  // the device kept its own copy

  const RenderFrame& kept = device.LastFrame();
  EXPECT_TRUE(kept.fog.enabled);
  EXPECT_EQ(kept.fog.start, 12.0f);
  EXPECT_EQ(kept.fog.end, 80.0f);
  EXPECT_EQ(kept.fog.color, glm::vec4(0.6f, 0.7f, 0.9f, 1.0f));
  ASSERT_EQ(kept.cameras.size(), 1u);
  EXPECT_EQ(kept.cameras[0].nearClip, 0.5f);
  EXPECT_EQ(kept.cameras[0].farClip, 150.0f);
  EXPECT_EQ(kept.lights[1].intensity, 0.7f);
  ASSERT_EQ(kept.particles.size(), 1u);
  EXPECT_EQ(kept.particles[0].color, glm::vec4(1, 0.9215686f, 0.0156863f, 1));
  // The copied frame shares its materials by pointer, so a later change to glass_ would show in it
  // too.
  EXPECT_EQ(kept.items[0].material, glass_);
  EXPECT_EQ(device.LastPlan().passes[0].transparent.size(), 1u);
  EXPECT_EQ(device.LastPlan().DrawnParticleCount(), 1u);
  EXPECT_EQ(device.LastPlan().targetSize, glm::ivec2(540, 960));
  EXPECT_EQ(device.FramesRendered(), 1u);
}

}  // namespace
