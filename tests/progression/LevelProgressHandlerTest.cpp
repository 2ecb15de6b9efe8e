/*
 * Builds a progress bar piece by piece in code and checks how its handler resets it, fills it and
 * colours it. The level and the skin choice are statics that the handler reads when it starts, so
 * they are set before Build runs its first frame. After that the static currentFillAmount is the
 * target, and the fill image eases toward it frame by frame. Colouring depends on the theme picked
 * at the start, and each theme has its own test.
 */
#include <gtest/gtest.h>

#include "platform/core/Statics.h"
#include "platform/physics/Collider.h"
#include "platform/ui/CornerGradient.h"
#include "platform/ui/RectTransform.h"
#include "progression/LevelProgressHandler.h"
#include "progression/ProgressionTypes.h"
#include "state/StaticChecks.h"
#include "support/TestWorld.h"

using namespace engine;
using game::LevelProgressHandler;
using game::ProgressBarTheme;
using game::StaticChecks;
using testing_support::TestWorld;

namespace {

// A bar with the authored pieces the handler drives, gradients on the pieces that may carry one.
class ProgressBarTest : public ::testing::Test {
 protected:
  void SetUp() override { game::RegisterProgressionTypes(); }

  // Creates one UI object under the parent and returns its graphic of type T. The gradient is
  // optional, so the handler also meets pieces that have none.
  template <typename T>
  T* Piece(const char* name, Transform* parent, bool withGradient = false) {
    GameObject* object = CreateUiObject(name, parent);
    if (withGradient) object->AddComponent<CornerGradient>();
    return object->AddComponent<T>();
  }

  // Wires every reference before the single frame at the end, in which the handler sets itself up.
  // The returned handler belongs to the given world and must not be used after that world is gone.
  LevelProgressHandler* Build(TestWorld& world, int level) {
    StaticChecks::currentLevel = level;
    GameObject* root = world.Create("Progress");
    handler = root->AddComponent<LevelProgressHandler>();
    GameObject* bar = CreateUiObject("Bar", root->transform());
    Transform* t = bar->transform();
    handler->levelProgressBarParent = Ref<GameObject>(bar);
    handler->levelProgressBarCurrentLevelTxt = Ref<Text>(Piece<Text>("Current", t, true));
    handler->levelProgressBarNextLevelTxt = Ref<Text>(Piece<Text>("Next", t, true));
    handler->levelProgressBarCurrentLevelImage = Ref<Image>(Piece<Image>("CurrentBg", t, true));
    handler->levelProgressBarNextLevelImage = Ref<Image>(Piece<Image>("NextBg", t));
    handler->levelProgressBarFillImage = Ref<Image>(Piece<Image>("Fill", t, true));
    handler->levelProgressBarUnFillImage = Ref<Image>(Piece<Image>("Unfill", t, true));
    handler->lastLevelImage = Ref<Image>(Piece<Image>("Last", t));
    for (int i = 0; i < 3; ++i) {
      handler->filledLevelBlockImages.emplace_back(Piece<Image>("Filled", t));
      handler->unfilledLevelBlockImages.emplace_back(Piece<Image>("Unfilled", t));
      handler->currentLevelBlockImages.emplace_back(Piece<Image>("CurrentBlock", t));
    }
    // Both fills start away from zero, so that the reset in the first frame can be seen.
    handler->levelProgressBarFillImage->fillAmount = 0.7f;
    LevelProgressHandler::currentFillAmount = 0.4f;
    world.Step();
    return handler;
  }

  // Call this only for pieces built with a gradient, as the component is used without a null test.
  // The next level's background and the last-level image have none.
  static bool GradientOn(const Component* graphic) {
    return graphic->gameObject()->GetComponent<CornerGradient>()->enabled();
  }

  LevelProgressHandler* handler = nullptr;
};

TEST_F(ProgressBarTest, LevelStartResetsTheBarAndSizesTheNumbersByTheirLength) {
  const struct {
    int level;
    int fontSize;
  } cases[] = {{1, 35}, {99, 35}, {100, 30}, {999, 30}, {1000, 25}, {12345, 25}};
  // One or two digits give size 35, three give 30 and more give 25. The current level alone
  // decides for both labels: at level 99 the next label reads 100 but keeps 35. The rows sit on
  // both sides of each change.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // A new world for each row lets the handler go through its start again with the new level.
    TestWorld world;
    Build(world, c.level);
    EXPECT_EQ(handler->levelProgressBarCurrentLevelTxt->fontSize, c.fontSize);
    EXPECT_EQ(handler->levelProgressBarNextLevelTxt->fontSize, c.fontSize);
    EXPECT_EQ(handler->levelProgressBarCurrentLevelTxt->text, std::to_string(c.level));
    EXPECT_EQ(handler->levelProgressBarNextLevelTxt->text, std::to_string(c.level + 1));
    EXPECT_FLOAT_EQ(LevelProgressHandler::currentFillAmount, 0.0f);
    EXPECT_LT(handler->levelProgressBarFillImage->fillAmount, 0.001f);
    EXPECT_FALSE(handler->levelProgressBarParent->activeSelf());
    EXPECT_FALSE(handler->lastLevelImage->gameObject()->activeSelf());
    EXPECT_EQ(LevelProgressHandler::_instance(), handler);
  }
}

TEST_F(ProgressBarTest, FillEasesTowardTheTargetWithoutJumping) {
  TestWorld world;
  Build(world, 3);
  handler->EnableProgressBar();
  EXPECT_TRUE(handler->levelProgressBarParent->activeSelf());

  LevelProgressHandler::currentFillAmount = 0.5f;
  Image* fill = handler->levelProgressBarFillImage.get();
  // The bar is nearly empty here, so the first frame adds about 0.5 / 60 = 0.0083.
  float previous = fill->fillAmount;
  world.Step();
  // One 1/60 s frame with fillTime 1 closes 1/60 of the gap.
  EXPECT_NEAR(fill->fillAmount, previous + (0.5f - previous) / 60.0f, 1e-5f);
  // Each frame closes a share of what is left, so the steps shrink: the fill must keep growing yet
  // stay below the target.
  for (int i = 0; i < 30; ++i) {
    previous = fill->fillAmount;
    world.Step();
    EXPECT_GT(fill->fillAmount, previous);
    EXPECT_LT(fill->fillAmount, 0.5f);
  }
  // After 600 frames the gap has shrunk by (59/60)^600, to about 0.00002, well within the
  // tolerance.
  world.Advance(10.0f);
  EXPECT_NEAR(fill->fillAmount, 0.5f, 0.001f);

  // A faster fill closes the whole gap in a long frame, never overshooting.
  handler->fillTime = 1000.0f;
  LevelProgressHandler::currentFillAmount = 0.99f;
  // The share would be 1000 / 60, about 16.7, so it has to be limited to 1 for the fill to land
  // exactly on 0.99.
  world.Step();
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.99f);
}

TEST_F(ProgressBarTest, SingleColourThemeTintsTheBarAndHidesTheBlocks) {
  TestWorld world;
  Build(world, 4);
  // This theme applies when the random-colour skin has not been selected. The checks below hold
  // for it alone.
  ASSERT_EQ(LevelProgressHandler::currentProgressBarTheme,
            ProgressBarTheme::themeSingleColorStyleTwo2);
  // The alpha of 0.4 tells two rules apart: the current level's background takes the colour as
  // given, while the fill takes its red, green and blue but becomes opaque.
  const Color level(0.2f, 0.6f, 0.9f, 0.4f);
  handler->LevelProgressBarSetSingleColorFunc(level);

  EXPECT_EQ(handler->_current_Level_Color, level);
  EXPECT_EQ(handler->levelProgressBarCurrentLevelImage->color, level);
  EXPECT_EQ(handler->levelProgressBarFillImage->color, Color(0.2f, 0.6f, 0.9f, 1.0f));
  EXPECT_EQ(handler->levelProgressBarCurrentLevelTxt->color, Color::black());
  EXPECT_EQ(handler->levelProgressBarNextLevelTxt->color, Color::black());
  EXPECT_FALSE(GradientOn(handler->levelProgressBarNextLevelTxt.get()));
  EXPECT_FALSE(GradientOn(handler->levelProgressBarFillImage.get()));
  EXPECT_FALSE(GradientOn(handler->levelProgressBarUnFillImage.get()));
  EXPECT_FALSE(GradientOn(handler->levelProgressBarCurrentLevelImage.get()));
  // The current number turns black but keeps its gradient here, unlike under the random-colour
  // skin.
  EXPECT_TRUE(GradientOn(handler->levelProgressBarCurrentLevelTxt.get()));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(handler->filledLevelBlockImages[i]->gameObject()->activeSelf());
    EXPECT_FALSE(handler->unfilledLevelBlockImages[i]->gameObject()->activeSelf());
    EXPECT_FALSE(handler->currentLevelBlockImages[i]->gameObject()->activeSelf());
  }
}

TEST_F(ProgressBarTest, RandomColourSkinOnlyBlackensTheCurrentLevelNumber) {
  TestWorld world;
  // Must be set before Build, because the handler picks its theme during the frame that Build
  // runs.
  StaticChecks::isRandomColorsSkinSelected = 1;
  Build(world, 4);
  ASSERT_EQ(LevelProgressHandler::currentProgressBarTheme,
            ProgressBarTheme::thememultiColorStyleZero0);
  Image* fill = handler->levelProgressBarFillImage.get();
  const Color authored(0.3f, 0.8f, 0.1f, 1.0f);
  // Given after Build so that the start cannot overwrite it. The call below passes red, so any
  // tint that reached the fill would show.
  fill->color = authored;
  handler->levelProgressBarNextLevelTxt->color = Color::white();

  handler->LevelProgressBarSetSingleColorFunc(Color::red());
  EXPECT_EQ(handler->levelProgressBarCurrentLevelTxt->color, Color::black());
  // Only this label loses its gradient; the fill and the next number keep both their gradient and
  // their colour.
  EXPECT_FALSE(GradientOn(handler->levelProgressBarCurrentLevelTxt.get()));
  EXPECT_EQ(fill->color, authored);
  EXPECT_TRUE(GradientOn(fill));
  EXPECT_EQ(handler->levelProgressBarNextLevelTxt->color, Color::white());
  EXPECT_TRUE(GradientOn(handler->levelProgressBarNextLevelTxt.get()));
}

// The target is static and outlives any one handler, so it takes part in the general reset. No
// world is needed to show that it returns to 0.
TEST_F(ProgressBarTest, StaticsGoBackToTheirDefaults) {
  LevelProgressHandler::currentFillAmount = 0.7f;
  engine::Statics::ResetAll();
  EXPECT_FLOAT_EQ(LevelProgressHandler::currentFillAmount, 0.0f);
}

}  // namespace
