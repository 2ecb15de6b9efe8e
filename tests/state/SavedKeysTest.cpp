/*
 * Looks up key names with FindSavedKey and compares the range that comes back with the expected
 * one. The test body runs once per listed case, so covering a new key takes only another entry.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "state/SavedKeys.h"

namespace {

// An empty range means the name must not be recognised.
struct KeyCase {
  std::string key;
  std::optional<game::SavedKeyRange> range;
};

class SavedKeysTest : public testing::TestWithParam<KeyCase> {};

// Every key the game writes has a range, so `prefs set` and recorded runs accept what the game
// itself saves; anything else is no key of the game.
TEST_P(SavedKeysTest, KnowsEachKeyTheGameSaves) {
  const KeyCase& c = GetParam();
  const auto found = game::FindSavedKey(c.key);
  // Stops the case unless both ranges are present or both absent, so c.range can be dereferenced
  // below once a range was found.
  ASSERT_EQ(found.has_value(), c.range.has_value()) << c.key;
  if (!found) return;
  EXPECT_EQ(found->min, c.range->min) << c.key;
  EXPECT_EQ(found->max, c.range->max) << c.key;
}

// Numbered keys need a plain number: 14 and 99 pass, while "07" with its leading zero and a name
// without a number are refused.
INSTANTIATE_TEST_SUITE_P(
    Keys, SavedKeysTest,
    testing::Values(KeyCase{"musicOnOrOff", game::SavedKeyRange{0, 1}},
                    KeyCase{"HighestUnlockedLevel", game::SavedKeyRange{1, INT_MAX}},
                    KeyCase{"totalCoins", game::SavedKeyRange{0, INT_MAX}},
                    KeyCase{"isSkinsUnlocked14", game::SavedKeyRange{0, 1}},
                    KeyCase{"isLevelUnlocked99", game::SavedKeyRange{0, 1}},
                    KeyCase{"hintShownRecall", game::SavedKeyRange{0, 1}},
                    KeyCase{"hintShownRewardTarget", game::SavedKeyRange{0, 1}},
                    KeyCase{"hintShownBarrel", game::SavedKeyRange{0, 1}},
                    KeyCase{"aimSensitivity", game::SavedKeyRange{25, 400}},
                    KeyCase{"isLevelUnlocked07", std::nullopt},
                    KeyCase{"isSkinsUnlocked", std::nullopt},
                    KeyCase{"someOtherKey", std::nullopt}));

}  // namespace
