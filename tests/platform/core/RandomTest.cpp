#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "platform/core/Random.h"

using engine::Random;

// A seed must replay the same game on every standard library: these values are drawn over the
// generator's raw output by our own code, so a change here is a change to every replay.
TEST(RandomTest, AFixedSeedGivesTheSameFirstDraws) {
  Random::InitState(1234);
  const int ints[] = {947, 52, 974, 945, 185, 948};
  for (const int expected : ints) EXPECT_EQ(Random::Range(0, 1000), expected);

  Random::InitState(1234);
  const float floats[] = {0.94723165f, 0.0522233248f, 0.974318326f, 0.945748389f};
  for (const float expected : floats) EXPECT_EQ(Random::Range(0.0f, 1.0f), expected);

  Random::InitState(99);
  const int small[] = {Random::Range(0, 2), Random::Range(0, 3), Random::Range(0, 9),
                       Random::Range(-5, 5)};
  EXPECT_EQ(small[0], 0);
  EXPECT_EQ(small[1], 2);
  EXPECT_EQ(small[2], 6);
  EXPECT_EQ(small[3], -4);
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBoundAndCoverTheRest) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    const int v = Random::Range(-1, 3);
    ASSERT_GE(v, -1);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower end";
  EXPECT_EQ(Random::Range(5, 2), 5);
  for (int i = 0; i < 100; ++i) {
    const int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX) << "the widest range neither overflows nor reaches its upper end";
  }
}

TEST(RandomTest, FloatRangesStayWithinBothEndsInEitherOrder) {
  Random::InitState(3);
  for (int i = 0; i < 1000; ++i) {
    const float v = Random::Range(2.0f, -2.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 2.0f);
  }
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}
