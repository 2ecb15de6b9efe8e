/*
 * These tests drive a component that picks target colours from gradient keys on a timer and blends
 * a material's emission colour towards the current target. Flow creates the component with its
 * gradients and mode flags, and simulated time then carries it through its changes. Checks read
 * the target from the component, the visible colour from the shared material, and the wrap and
 * error reports from the engine log. Arcade mode keeps walking through the keys, story mode
 * changes once, and arcade wins when both are set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/math/GlmConvert.h"
#include "platform/render/Material.h"
#include "presentation/MeshColorChanger.h"
#include "support/TestWorld.h"

namespace {

using engine::Color;
using engine::Gradient;
using game::MeshColorChanger;

// Key times are i / n, so three colours sit at 0, 1/3 and 2/3 and none reaches 1. An empty list
// makes no division and yields a gradient built from no keys.
Gradient Keys(std::vector<Color> colours) {
  std::vector<Gradient::ColorKey> keys;
  for (size_t i = 0; i < colours.size(); ++i)
    keys.push_back({colours[i], static_cast<float>(i) / static_cast<float>(colours.size())});
  return Gradient(keys);
}

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1}, kWhite{1, 1, 1, 1};

class ColorFlowTest : public ::testing::Test {
 protected:
  // The fields are filled in after AddComponent but before the caller's first Step, because that
  // frame already takes the first target from them. All flows made in one test write to the same
  // material.
  MeshColorChanger* Flow(std::vector<Gradient> gradients, bool arcade, bool story) {
    auto* flow = world.Create("Buildings Colour")->AddComponent<MeshColorChanger>();
    flow->allColorGradients = std::move(gradients);
    flow->isArcadeMode = arcade;
    flow->isStoryMode = story;
    flow->buildingsMat = material;
    return flow;
  }
  Color Emission() const {
    return engine::ToEngine(material->GetColor(engine::Material::kEmissionColor));
  }
  // Counts lines that contain the fragment, not occurrences within a line. Tests that need an
  // exact count clear the log first.
  int LogCount(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : engine::Log::Lines()) n += line.find(fragment) != line.npos ? 1 : 0;
    return n;
  }

  testing_support::TestWorld world;
  std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Buildings");
};

TEST_F(ColorFlowTest, ArcadeWalksEveryKeyOneEveryIntervalAndSaysWhenItWraps) {
  auto* flow = Flow({Keys({kRed, kGreen, kBlue})}, true, false);
  engine::Log::Clear();
  world.Step();
  EXPECT_TRUE(engine::Log::Contains("color Array Index : 0 And gradient : 0"));
  EXPECT_EQ(flow->currentTargetColor(), kRed) << "the first key of the first gradient at once";
  // Sampled halfway between the changes, which come every 15 s and a frame.
  world.Advance(7.5f);
  // The list begins with red although red is already the target, because the first timed change
  // goes to the first key again instead of moving on to the second.
  const std::vector<Color> expected{kRed, kGreen, kBlue, kRed, kGreen, kBlue};
  for (size_t step = 0; step < expected.size(); ++step) {
    // Samples fall at 22.5 s, 37.5 s and so on, 7.5 s after each nominal change. The extra frame
    // per interval adds only about 0.1 s over six changes, so no sample slips past a change.
    world.Advance(15.0f);
    EXPECT_EQ(flow->currentTargetColor(), expected[step]) << "change " << step;
  }
  EXPECT_EQ(LogCount("you have set invalid Gradient. Total Gradients are : 1"), 1);
  // Three more changes complete another round of the three keys, so exactly one more wrap is
  // reported.
  world.Advance(45.0f);
  EXPECT_EQ(LogCount("you have set invalid Gradient. Total Gradients are : 1"), 2);
}

TEST_F(ColorFlowTest, ArcadeGoesOnIntoTheNextGradientsAndBothModesActAsArcade) {
  auto* flow = Flow({Keys({kRed, kGreen}), Keys({kBlue, kWhite})}, true, true);
  world.Step();
  // The starting gradient is read before any timed change, since the number may move on as the
  // walk passes into the next gradient. It decides which of the two orders below is expected.
  const int first = flow->selectedGradientNumber;
  world.Advance(7.5f);
  std::vector<Color> seen;
  // Four changes visit both keys of both gradients once; starting from the second gradient, the
  // walk wraps into the first after two changes.
  for (int i = 0; i < 4; ++i) {
    world.Advance(15.0f);
    seen.push_back(flow->currentTargetColor());
  }
  const std::vector<Color> fromRed{kRed, kGreen, kBlue, kWhite};
  const std::vector<Color> fromBlue{kBlue, kWhite, kRed, kGreen};
  EXPECT_EQ(seen, first == 0 ? fromRed : fromBlue);
}

TEST_F(ColorFlowTest, StoryMakesOneChangeToTheFirstKeyOfTheDrawnGradient) {
  std::vector<int> drawn(2, 0);
  // The gradient is drawn at random, so sixteen runs make it very unlikely that one of the two
  // never comes up in the final checks.
  for (int run = 0; run < 16; ++run) {
    auto* flow = Flow({Keys({kRed, kGreen}), Keys({kBlue, kWhite})}, false, true);
    world.Step();
    world.Advance(14.9f);
    // Until the change at 15 s the target is the first key of the first gradient, whichever
    // gradient was drawn.
    EXPECT_EQ(flow->currentTargetColor(), kRed);
    world.Advance(0.2f);
    const Color first = flow->selectedGradientNumber == 0 ? kRed : kBlue;
    ++drawn[static_cast<size_t>(flow->selectedGradientNumber)];
    EXPECT_EQ(flow->currentTargetColor(), first);
    // Four more intervals pass here, enough for a second change to show if the timer repeated.
    world.Advance(60.0f);
    EXPECT_EQ(flow->currentTargetColor(), first) << "and never again";
    // The flow is removed so that it does not go on writing to the shared material during the next
    // run.
    engine::Destroy(flow->gameObject());
  }
  EXPECT_GT(drawn[0], 0);
  EXPECT_GT(drawn[1], 0);
}

TEST_F(ColorFlowTest, TheGlowApproachesItsTargetByTheFrameTime) {
  material->SetColor(engine::Material::kEmissionColor, engine::ToGlm(kGrey));
  Flow({Keys({kWhite})}, true, false);
  world.Step();
  // The blend moves by 5 × frame time of the remaining gap: from 0.5 towards 1, a frame of 1/60 s
  // gives 0.5 + 0.5 × 5/60, about 0.542.
  EXPECT_NEAR(Emission().r, 0.5f + 0.5f * 5.0f / 60.0f, 1e-5f);
  const Color before = Emission();
  world.engine().Frame(0.0f);
  EXPECT_EQ(Emission(), before) << "a frame time of 0 changes nothing";
  // Here the blend factor would be 5 × 0.25 = 1.25. It has to be held at 1, or the colour would
  // overshoot white.
  world.engine().Frame(0.25f);
  EXPECT_EQ(Emission(), kWhite) << "a long frame reaches the target at once";
}

TEST_F(ColorFlowTest, NoModeOrNoColoursLeaveTheGlowAloneWithTheirLogLines) {
  material->SetColor(engine::Material::kEmissionColor, engine::ToGlm(kGrey));
  engine::Log::Clear();
  auto* idle = Flow({Keys({kWhite})}, false, false);
  world.Step(3);
  // With no mode set, the error is written once per frame, three lines for three frames.
  EXPECT_EQ(LogCount("Error Please Enable any one mode arcade or story"), 3);
  world.Advance(20.0f);
  EXPECT_EQ(idle->currentTargetColor(), kWhite) << "still the start target";
  engine::Destroy(idle->gameObject());
  // This frame completes the removal, so the idle flow cannot add log lines or touch the material
  // in the second half.
  world.Step();

  material->SetColor(engine::Material::kEmissionColor, engine::ToGlm(kGrey));
  engine::Log::Clear();
  // Two different kinds of empty input: no gradients at all, and one gradient without keys.
  Flow({}, true, false);
  Flow({Gradient()}, true, false);
  world.Advance(20.0f);
  // The 20 s hold about 1200 frames, so such low counts show that these messages are not repeated
  // every frame, unlike the one for an unset mode.
  EXPECT_EQ(LogCount("no colour gradients"), 2);
  EXPECT_EQ(LogCount("gradient 0 has no colour keys"), 1);
  EXPECT_EQ(Emission(), kGrey);
}

}  // namespace
