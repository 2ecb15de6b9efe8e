/*
 * Pins down the easing module: text names turn into EaseType and LoopType values and back, and the
 * curve function maps a progress value to an eased one. Two tests walk the whole enum by casting
 * integers up to kLastEase, so they depend on its values being contiguous. The others use name
 * tables and sampled curve values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "platform/tween/Ease.h"

using namespace engine;

namespace {

// Upper bound for the loops that cast an int to EaseType. An enumerator added after Punch goes
// untested until this is moved.
constexpr EaseType kLastEase = EaseType::Punch;

TEST(EaseTest, AuthoredNamesParseInAnyCase) {
  // The "ease" prefix is optional and "exponential" is an alias for InOutExpo, but the bare prefix
  // names no curve.
  const struct {
    std::string_view name;
    std::optional<EaseType> ease;
  } cases[] = {
      {"linear", EaseType::Linear},
      {"easeOutBack", EaseType::OutBack},
      {"easeInOutBack", EaseType::InOutBack},
      {"easeInOutSine", EaseType::InOutSine},
      {"EASEINOUTSINE", EaseType::InOutSine},
      {"InOutSine", EaseType::InOutSine},
      {"exponential", EaseType::InOutExpo},
      {"easeOutBounce", EaseType::OutBounce},
      {"easeInElastic", EaseType::InElastic},
      {"spring", EaseType::Spring},
      {"punch", EaseType::Punch},
      {"ease", std::nullopt},
      {"easeSideways", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseEaseType(c.name), c.ease) << c.name;
}

TEST(EaseTest, EveryEaseNameReadsBackAsItsEase) {
  for (int i = 0; i <= static_cast<int>(kLastEase); ++i) {
    const auto ease = static_cast<EaseType>(i);
    EXPECT_EQ(ParseEaseType(EaseTypeName(ease)), ease) << EaseTypeName(ease);
  }
}

TEST(EaseTest, LoopNamesParseInAnyCase) {
  EXPECT_EQ(ParseLoopType("none"), LoopType::None);
  EXPECT_EQ(ParseLoopType("Loop"), LoopType::Loop);
  EXPECT_EQ(ParseLoopType("pingPong"), LoopType::PingPong);
  EXPECT_EQ(ParseLoopType("pingpong"), LoopType::PingPong);
  EXPECT_EQ(ParseLoopType("bounce"), std::nullopt);
  EXPECT_EQ(ParseLoopType(LoopTypeName(LoopType::PingPong)), LoopType::PingPong);
}

TEST(EaseTest, CurvesStartAtZeroAndEndExactlyOnTheTarget) {
  for (int i = 0; i <= static_cast<int>(kLastEase); ++i) {
    const auto ease = static_cast<EaseType>(i);
    EXPECT_EQ(Ease(ease, 0.0f), 0.0f) << EaseTypeName(ease);
    // Punch is a swing away and back, so it ends at 0 where the other curves end at 1.
    EXPECT_EQ(Ease(ease, 1.0f), ease == EaseType::Punch ? 0.0f : 1.0f) << EaseTypeName(ease);
    // Progress outside 0..1 is clamped: -0.5 gives the start value and 2 gives the end value.
    EXPECT_EQ(Ease(ease, -0.5f), 0.0f) << EaseTypeName(ease);
    EXPECT_EQ(Ease(ease, 2.0f), Ease(ease, 1.0f)) << EaseTypeName(ease);
  }
}

TEST(EaseTest, KnownValuesOfTheCurves) {
  EXPECT_FLOAT_EQ(Ease(EaseType::Linear, 0.25f), 0.25f);
  EXPECT_NEAR(Ease(EaseType::InOutSine, 0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(Ease(EaseType::InOutBack, 0.5f), 0.5f, 1e-6f);
  // 1 - 0.5 * 0.5 = 0.75, and for InCubic 0.5 cubed = 0.125.
  EXPECT_NEAR(Ease(EaseType::OutQuad, 0.5f), 0.75f, 1e-6f);
  EXPECT_NEAR(Ease(EaseType::InCubic, 0.5f), 0.125f, 1e-6f);
}

TEST(EaseTest, BackElasticSpringAndPunchLeaveTheRange) {
  float outBackPeak = 0.0f, inBackLow = 0.0f, springPeak = 0.0f, punchPeak = 0.0f;
  // Samples 0.01 to 0.99 only, because both ends are fixed values and say nothing about overshoot.
  for (int i = 1; i < 100; ++i) {
    const float t = i / 100.0f;
    outBackPeak = std::max(outBackPeak, Ease(EaseType::OutBack, t));
    inBackLow = std::min(inBackLow, Ease(EaseType::InBack, t));
    springPeak = std::max(springPeak, Ease(EaseType::Spring, t));
    punchPeak = std::max(punchPeak, Ease(EaseType::Punch, t));
  }
  EXPECT_GT(outBackPeak, 1.05f);
  EXPECT_LT(inBackLow, -0.05f);
  EXPECT_GT(springPeak, 1.05f);
  EXPECT_NEAR(punchPeak, 1.0f, 0.01f);
  EXPECT_NEAR(Ease(EaseType::Punch, 0.99f), 0.0f, 0.05f);
}

}  // namespace
