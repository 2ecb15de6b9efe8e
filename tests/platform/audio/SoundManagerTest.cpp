/*
 * Checks how SoundManager treats play requests on their way to a back end: defaults and clamping,
 * mute, delays, end callbacks and the switch to a back end that opens later. A NullSoundBackend
 * records the requests it receives and counts starts, so results can be read without sound
 * hardware. Update is the step that starts due requests, delivers end callbacks and adopts an
 * opened back end, which is why most checks follow one. The last tests cover the shared current
 * manager and the SoundSystem that steps it from engine frames.
 */
#include "platform/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <future>
#include <limits>
#include <optional>

#include "platform/audio/NullSoundBackend.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    auto owned = std::make_unique<NullSoundBackend>();
    // Taken before the move, which leaves the unique_ptr empty.
    backend = owned.get();
    manager = std::make_unique<SoundManager>(std::move(owned));
  }

  // The call the game's sound catalogue makes, with the parts a test varies.
  void Play(std::string_view clip, float volume = kClipDefault, float pitch = kClipDefault,
            bool loop = false, float delay = 0.0f, std::function<void()> onEnd = {}) {
    manager->PlayEffect(clip, loop, delay, volume, pitch, {0, 0, 0}, std::move(onEnd), kDuckingNone,
                        0.0f, 1.0f);
  }

  // Not owned: the manager holds the back end, so this pointer is for use while that back end is
  // still the manager's own.
  NullSoundBackend* backend;
  std::unique_ptr<SoundManager> manager;
};

TEST_F(SoundManagerTest, MutedManagerReceivesEveryRequestAndPlaysNothing) {
  manager->Mute();
  Play("ButtonClick");
  Play("coin_collect_normal", 0.3f);
  Play("puck_release", kClipDefault, kClipDefault, /*loop=*/true);

  ASSERT_EQ(backend->Requests().size(), 3u);
  // Mute doesn't filter requests out. They still reach the back end with their clip, volume and
  // loop flag, marked as muted, and the back end starts none of them.
  for (const SoundRequest& request : backend->Requests()) EXPECT_TRUE(request.muted);
  EXPECT_EQ(backend->Requests()[1].clip, "coin_collect_normal");
  EXPECT_FLOAT_EQ(backend->Requests()[1].volume, 0.3f);
  EXPECT_TRUE(backend->Requests()[2].loop);
  EXPECT_EQ(backend->StartedCount(), 0);
  EXPECT_EQ(backend->PlayingCount(), 0);
  EXPECT_EQ(backend->OutputVolume(), 0.0f);
}

TEST_F(SoundManagerTest, MuteTogglesAndOnlySilencesWhatAlreadyPlays) {
  manager->SetListenerVolume(0.4f);
  Play("puck_release", kClipDefault, kClipDefault, /*loop=*/true);

  EXPECT_FALSE(manager->IsMuted());
  // Mute is a toggle, so the second call below restores sound. The listener volume stays at 0.4
  // throughout; just the volume sent to the back end drops to 0.
  manager->Mute();
  EXPECT_TRUE(manager->IsMuted());
  EXPECT_EQ(backend->OutputVolume(), 0.0f);
  EXPECT_EQ(backend->PlayingCount(), 1) << "a loop keeps running silently while muted";
  EXPECT_FLOAT_EQ(manager->ListenerVolume(), 0.4f);

  manager->Mute();
  EXPECT_FALSE(manager->IsMuted());
  EXPECT_FLOAT_EQ(backend->OutputVolume(), 0.4f);
  Play("ButtonClick");
  EXPECT_FALSE(backend->Requests().back().muted);
  // The loop from before the mute and this click make two starts.
  EXPECT_EQ(backend->StartedCount(), 2);
}

// One row of the table below. An empty clipDefaults means that no defaults are registered for the
// clip; otherwise the pair holds volume, then pitch.
struct ResolveCase {
  const char* name;
  float volume;
  float pitch;
  std::optional<std::pair<float, float>> clipDefaults;
  float expectedVolume;
  float expectedPitch;
  // GoogleTest finds this by argument lookup and prints the case name in failures instead of the
  // struct's raw bytes.
  friend void PrintTo(const ResolveCase& c, std::ostream* out) { *out << c.name; }
};

class SoundManagerResolveTest : public SoundManagerTest,
                                public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(SoundManagerResolveTest, ResolvesDefaultsAndClampsToRange) {
  const ResolveCase& c = GetParam();
  if (c.clipDefaults)
    manager->SetClipDefaults("clip", c.clipDefaults->first, c.clipDefaults->second);
  // Defaults for a different clip are set in every case, so a lookup that ignored the clip name
  // would show up as volume 0.1 or pitch 0.5.
  manager->SetClipDefaults("other", 0.1f, 0.5f);
  Play("clip", c.volume, c.pitch);
  ASSERT_EQ(backend->Requests().size(), 1u);
  EXPECT_FLOAT_EQ(backend->Requests()[0].volume, c.expectedVolume);
  EXPECT_FLOAT_EQ(backend->Requests()[0].pitch, c.expectedPitch);
}

// Comparisons with NaN are false, so a plain clamp would let it through. These two constants check
// that non-finite values are handled separately.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Volume is limited to 0 to 1 and pitch to 0.25 to 4, so a pitch of 10 becomes 4 and a pitch of 0
// becomes 0.25. A volume of -1 is an ordinary value clamped to 0, not a request for the default.
// Non-finite input takes the default instead of the nearest limit: a pitch of minus infinity gives
// 1, where clamping would give 0.25.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundManagerResolveTest,
    ::testing::Values(
        ResolveCase{"SentinelMeansOneAndOne", kClipDefault, kClipDefault, {}, 1.0f, 1.0f},
        ResolveCase{"GivenVolumeKeepsDefaultPitch", 0.3f, kClipDefault, {}, 0.3f, 1.0f},
        ResolveCase{
            "SentinelMeansClipDefaults", kClipDefault, kClipDefault, {{0.6f, 1.5f}}, 0.6f, 1.5f},
        ResolveCase{"GivenValuesOverrideClipDefaults", 0.3f, 2.0f, {{0.6f, 1.5f}}, 0.3f, 2.0f},
        ResolveCase{"LoudVolumeClamped", 2.0f, kClipDefault, {}, 1.0f, 1.0f},
        ResolveCase{"NegativeVolumeIsSilence", -1.0f, kClipDefault, {}, 0.0f, 1.0f},
        ResolveCase{"PitchClamped", kClipDefault, 10.0f, {}, 1.0f, 4.0f},
        ResolveCase{"TinyPitchClamped", kClipDefault, 0.0f, {}, 1.0f, 0.25f},
        ResolveCase{"NotANumberMeansDefault", kNaN, kNaN, {{0.6f, 1.5f}}, 0.6f, 1.5f},
        ResolveCase{"InfinityMeansDefault", kInf, -kInf, {}, 1.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, ListenerVolumeIsClampedAndSurvivesMute) {
  manager->SetListenerVolume(3.0f);
  EXPECT_EQ(manager->ListenerVolume(), 1.0f);
  manager->SetListenerVolume(-1.0f);
  EXPECT_EQ(manager->ListenerVolume(), 0.0f);
  EXPECT_EQ(backend->OutputVolume(), 0.0f);

  manager->Mute();
  // A volume set while muted is stored without being heard, and takes effect at the unmute below.
  manager->SetListenerVolume(0.25f);
  EXPECT_EQ(backend->OutputVolume(), 0.0f) << "a muted manager stays silent";
  manager->Mute();
  EXPECT_FLOAT_EQ(backend->OutputVolume(), 0.25f);
}

TEST_F(SoundManagerTest, EndCallbacksRunFromUpdateOnce) {
  int clickEnded = 0;
  int loopEnded = 0;
  Play("ButtonClick", kClipDefault, kClipDefault, false, 0.0f, [&] { ++clickEnded; });
  Play("puck_release", kClipDefault, kClipDefault, true, 0.0f, [&] { ++loopEnded; });
  EXPECT_EQ(clickEnded, 0) << "never from inside the play call";

  manager->Update(0.016f);
  // The second Update shows that the click's callback isn't run again. The loop has no end of its
  // own and waits for StopAll.
  manager->Update(0.016f);
  EXPECT_EQ(clickEnded, 1);
  EXPECT_EQ(loopEnded, 0);

  manager->StopAll();
  manager->Update(0.016f);
  EXPECT_EQ(loopEnded, 1);
  EXPECT_EQ(backend->PlayingCount(), 0);
}

TEST_F(SoundManagerTest, EndCallbackMayPlayTheNextClip) {
  bool secondEnded = false;
  // The callback adds a request while Update is still delivering callbacks, so the manager must
  // cope with its pending work growing at that point. The second clip then ends at the following
  // Update.
  Play("first", kClipDefault, kClipDefault, false, 0.0f, [&] {
    Play("second", kClipDefault, kClipDefault, false, 0.0f, [&] { secondEnded = true; });
  });
  manager->Update(0.016f);
  ASSERT_EQ(backend->Requests().size(), 2u);
  EXPECT_EQ(backend->Requests()[1].clip, "second");
  manager->Update(0.016f);
  EXPECT_TRUE(secondEnded);
}

TEST_F(SoundManagerTest, RequestThatPlaysNothingStillEnds) {
  manager->Mute();
  bool ended = false;
  Play("ButtonClick", kClipDefault, kClipDefault, false, 0.0f, [&] { ended = true; });
  // A muted request must still report its end, or code that waits for the callback would hang.
  manager->Update(0.016f);
  EXPECT_TRUE(ended);
}

TEST_F(SoundManagerTest, DelayedRequestStartsWhenDueWithTheMuteStateOfThatMoment) {
  Play("LevelComplete", kClipDefault, kClipDefault, false, 0.5f);
  // At 0.3 s the 0.5 s delay hasn't passed, so the back end has seen nothing. The next step brings
  // the total to 0.6 s and releases the request, which takes the mute state set in between rather
  // than the one at the play call.
  manager->Update(0.3f);
  EXPECT_TRUE(backend->Requests().empty());
  manager->Mute();
  manager->Update(0.3f);
  ASSERT_EQ(backend->Requests().size(), 1u);
  EXPECT_TRUE(backend->Requests()[0].muted);
  EXPECT_EQ(backend->StartedCount(), 0);
}

TEST_F(SoundManagerTest, StopAllDropsDelayedRequestsAndEndsThem) {
  bool ended = false;
  Play("LevelComplete", kClipDefault, kClipDefault, false, 0.5f, [&] { ended = true; });
  manager->StopAll();
  // One second is well past the 0.5 s delay, so a request that StopAll had failed to drop would
  // appear in the list below.
  manager->Update(1.0f);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(backend->Requests().empty());
}

TEST_F(SoundManagerTest, ABackEndOpenedLaterTakesOverAtTheUpdateAfterItIsReady) {
  manager->Mute();
  bool loopEnded = false;
  Play("puck_release", kClipDefault, kClipDefault, /*loop=*/true, 0.0f, [&] { loopEnded = true; });
  // The promise plays the part of a device opening in the background and lets the test decide when
  // it is ready.
  std::promise<SoundManager::OpenResult> opening;
  manager->AdoptWhenReady(opening.get_future(), "Sound: no device");
  // With the result still outstanding, Update has to return without waiting for it and keep the
  // present back end.
  manager->Update(0.016f);
  EXPECT_EQ(&manager->Backend(), backend) << "nothing changes while the device opens";
  EXPECT_TRUE(manager->AdoptionPending());

  auto later = std::make_unique<NullSoundBackend>();
  NullSoundBackend* adopted = later.get();
  opening.set_value({std::move(later), {}});
  manager->Update(0.016f);
  EXPECT_EQ(&manager->Backend(), adopted);
  EXPECT_FALSE(manager->AdoptionPending());
  EXPECT_TRUE(loopEnded) << "the old back end's voices end at the switch";
  // The mute state belongs to the manager, so it has to be applied to the new back end at the
  // switch and to requests made afterwards.
  EXPECT_EQ(adopted->OutputVolume(), 0.0f) << "still muted";
  Play("ButtonClick");
  ASSERT_EQ(adopted->Requests().size(), 1u);
  EXPECT_TRUE(adopted->Requests()[0].muted);
}

TEST_F(SoundManagerTest, ABackEndThatFailsToOpenLeavesTheOldOneWithOneLogLine) {
  Log::Clear();
  std::promise<SoundManager::OpenResult> opening;
  manager->AdoptWhenReady(opening.get_future(), "Sound: no device");
  // A null back end reports failure, and the text beside it ends up in the brackets of the log
  // line.
  opening.set_value({nullptr, "no sound card"});
  manager->Update(0.016f);
  // Updating again shows that the failure is logged once, not on every frame.
  manager->Update(0.016f);
  EXPECT_EQ(&manager->Backend(), backend);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0], "Sound: no device (no sound card); playing silently");
}

TEST(SoundManagerCurrentTest, DefaultsToSilentManagerAndCanBeReplaced) {
  // Passing null puts a fresh silent manager in place, which also clears whatever an earlier test
  // left behind.
  SoundManager::SetCurrent(nullptr);
  EXPECT_EQ(SoundManager::Current().Backend().Name(), "null");
  EXPECT_FALSE(SoundManager::Current().IsMuted());

  auto owned = std::make_unique<NullSoundBackend>();
  NullSoundBackend* backend = owned.get();
  SoundManager::SetCurrent(std::make_unique<SoundManager>(std::move(owned)));
  SoundManager::Current().Mute();
  SoundManager::Current().PlayEffect("ButtonClick", false, 0.0f, kClipDefault, kClipDefault, {}, {},
                                     kDuckingNone, 0.0f, 1.0f);
  ASSERT_EQ(backend->Requests().size(), 1u);
  EXPECT_TRUE(backend->Requests()[0].muted);

  SoundManager::SetCurrent(nullptr);
  EXPECT_FALSE(SoundManager::Current().IsMuted()) << "a fresh manager replaces the muted one";
}

TEST(SoundManagerCurrentTest, AFreshEngineStartsFromASilentManager) {
  {
    Engine engine;
    // A manager built without a back end still keeps its mute state, which is what this test needs
    // to leave behind. The inner scope ends that engine before the fresh one starts.
    SoundManager::SetCurrent(std::make_unique<SoundManager>(nullptr));
    SoundManager::Current().Mute();
    ASSERT_TRUE(SoundManager::Current().IsMuted());
  }
  Engine fresh;
  EXPECT_FALSE(SoundManager::Current().IsMuted());
}

TEST(SoundManagerCreateTest, HeadlessRunsGetTheNullBackEnd) {
  // The folder doesn't exist, so a headless start must not depend on finding any clips.
  auto manager = CreateSoundManager(/*headless=*/true, "/nonexistent");
  EXPECT_EQ(manager->Backend().Name(), "null");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The game's start-up gives the engine a sound system: its frames start delayed sounds and run
// end callbacks, with no separate update call, and the game's sounds play through it.
TEST(SoundSystemTest, EngineFramesStepTheRunningEnginesSounds) {
  testing_support::TestWorld world;
  auto owned = std::make_unique<NullSoundBackend>();
  NullSoundBackend* backend = owned.get();
  // Installed after the world is created, because starting an app puts its own fresh manager in
  // place. The assertion below confirms that the running engine's sound system now holds this one.
  SoundManager::SetCurrent(std::make_unique<SoundManager>(std::move(owned)));
  ASSERT_EQ(&SoundManager::Current(), &world.engine().GetSystem<SoundSystem>()->manager());

  bool ended = false;
  SoundManager::Current().PlayEffect(
      "LevelComplete", false, 0.5f, kClipDefault, kClipDefault, {}, [&] { ended = true; },
      kDuckingNone, 0.0f, 1.0f);
  // The steps cross the 0.5 s delay between them: 0.4 s is too early, and a further 0.2 s makes
  // 0.6 s.
  world.Advance(0.4f);
  EXPECT_TRUE(backend->Requests().empty());
  world.Advance(0.2f);
  ASSERT_EQ(backend->Requests().size(), 1u);
  EXPECT_EQ(backend->Requests()[0].clip, "LevelComplete");
  // One more frame gives the manager an Update in which to deliver the end callback.
  world.Step();
  EXPECT_TRUE(ended) << "the null back end plays nothing, so the request ends at once";
}

TEST(SoundSystemTest, AnAppStartGetsAFreshSilentManager) {
  {
    // This world has to be gone before the next one starts, so that the second start is tested
    // against a muted manager left by the first.
    testing_support::TestWorld world;
    SoundManager::Current().Mute();
    ASSERT_TRUE(SoundManager::Current().IsMuted());
  }
  testing_support::TestWorld world;
  EXPECT_FALSE(SoundManager::Current().IsMuted());
  EXPECT_EQ(&SoundManager::Current(), &world.engine().GetSystem<SoundSystem>()->manager());
}

}  // namespace
}  // namespace engine
