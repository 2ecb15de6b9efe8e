/*
 * Boots the start-up component inside a throwaway engine and checks the static state it leaves
 * behind, the scene it opens and the physics step it sets. Tests that need a running app build a
 * TestWorld, put any saved values or device string in place, then call Boot, which runs the frames
 * in which start-up happens. The last two tests call static functions of Initialiser directly and
 * need no world.
 */
#include <gtest/gtest.h>

#include "platform/core/Objects.h"
#include "platform/core/Statics.h"
#include "platform/core/SystemInfo.h"
#include "platform/core/Time.h"
#include "state/Initialiser.h"
#include "state/StaticChecks.h"
#include "support/TestWorld.h"

using namespace engine;
using game::Initialiser;
using game::StaticChecks;
using testing_support::TestWorld;

namespace {

class StartupTest : public ::testing::Test {
 protected:
  // The device string is process-wide and one test overwrites it, so it is put back on both sides
  // of each test; the first-launch test expects to read "none".
  void SetUp() override { SystemInfo::graphicsDeviceVersion = "none"; }
  void TearDown() override { SystemInfo::graphicsDeviceVersion = "none"; }

  // Opens the start-up scene as the app does and runs `frames` frames.
  Initialiser* Boot(TestWorld& world, int frames = 1) {
    world.engine().RegisterBuildScene(1, "Game", [](Scene& scene, std::string&) {
      GameObject::Create("Level", &scene);
      return true;
    });
    // Starts inactive, so finding it active after Boot proves that start-up switched it on.
    GameObject* analytics = world.Create("Analytics");
    analytics->SetActive(false);
    auto* initialiser = world.Create("Initialiser")->AddComponent<Initialiser>();
    // Set before the first Step, so the frame that runs start-up already has the reference.
    initialiser->analyticsObj = Ref<GameObject>(analytics);
    analytics_ = Ref<GameObject>(analytics);
    world.Step(frames);
    return initialiser;
  }
  Ref<GameObject> analytics_;
};

TEST_F(StartupTest, FirstLaunchTakesEveryDefaultAndOpensTheGameScene) {
  TestWorld world;
  Boot(world);
  EXPECT_EQ(StaticChecks::totalCoins, 5000000);
  EXPECT_EQ(StaticChecks::currentLevel, 1);
  EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 1);
  EXPECT_EQ(StaticChecks::musicOnOrOff, 1);
  EXPECT_EQ(StaticChecks::vibrateOnOrOff, 1);
  EXPECT_EQ(StaticChecks::currentSelectedSkin, 0);
  EXPECT_EQ(StaticChecks::isAllSkinsUnlocked, 0);
  EXPECT_FALSE(StaticChecks::runningInEditor);
  EXPECT_FALSE(StaticChecks::runningOnAndroid);
  EXPECT_EQ(StaticChecks::deviceGraphicApi, "none");
  EXPECT_TRUE(analytics_->activeSelf()) << "the analytics object is on in this build";
  EXPECT_EQ(world.engine().activeScene()->name(), "Untitled") << "the load completes next frame";
  world.Step();
  EXPECT_EQ(world.engine().activeScene()->name(), "Game");
}

TEST_F(StartupTest, RestartOpensTheHighestUnlockedLevelWhateverWasReplayed) {
  TestWorld world;
  // Saved values must be in the store before Boot, because start-up reads them in its first frame.
  world.store().SetInt("HighestUnlockedLevel", 7);
  world.store().SetInt("totalCoins", 1234);
  Boot(world, 2);
  StaticChecks::currentLevel = 3;  // replaying an old level when the app quits
  // Restart: statics back to their defaults, the store reopened from its file.
  engine::Statics::ResetAll();
  world.ReopenStore();
  // Proves the reset took effect: the 7 expected after the second Boot can then come only from the
  // store, not from the 3 left by the replay.
  EXPECT_EQ(StaticChecks::currentLevel, 0);
  Boot(world);
  EXPECT_EQ(StaticChecks::currentLevel, 7);
  EXPECT_EQ(StaticChecks::totalCoins, 1234);
  EXPECT_FALSE(StaticChecks::canShowLevelSkipPopup);
}

// The UI needs OpenGL ES 3.0 at the least: no device runs a coarser step.
TEST_F(StartupTest, EveryGraphicsApiRunsFiftyPhysicsStepsASecond) {
  struct Case {
    const char* api;
    float step;
  };
  const Case cases[] = {{"OpenGL ES 3.0 Mesa", 0.02f}, {"OpenGL ES 2.0 Adreno", 0.02f}};
  for (const Case& c : cases) {
    TestWorld world;
    // Must precede Boot, which copies the string into deviceGraphicApi. Both cases expect 0.02 s,
    // and 1 / 0.02 gives 50 steps a second.
    SystemInfo::graphicsDeviceVersion = c.api;
    Boot(world);
    EXPECT_EQ(StaticChecks::deviceGraphicApi, c.api);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), c.step) << c.api;
  }
}

TEST_F(StartupTest, AndroidBuildFlags) {
  Initialiser::ApplyPlatformFlags(game::BuildPlatform::Android);
  EXPECT_TRUE(StaticChecks::runningOnAndroid);
  EXPECT_FALSE(StaticChecks::runningOnIOS);
  EXPECT_FALSE(StaticChecks::runningInEditor);
}

// The samples rise linearly from 0 to 1 over the first second and are back at 0 at two seconds.
TEST_F(StartupTest, CaptionBlinksOncePerSecond) {
  EXPECT_FLOAT_EQ(Initialiser::CaptionAlpha(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(Initialiser::CaptionAlpha(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Initialiser::CaptionAlpha(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(Initialiser::CaptionAlpha(2.0f), 0.0f);
}

}  // namespace
