/*
 * Runs the SDL sound back end under a SoundManager and checks which clips play, when they end,
 * what is logged and what happens when no device opens. Clips advance in real time while their end
 * callbacks arrive through the manager's Update, so tests poll with UpdateUntil instead of
 * counting frames. The driver variable and the log are shared by the whole process, so the fixture
 * sets them up again before each test.
 */
#include "platform/audio/SdlSoundBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "AudioTestPaths.h"
#include "platform/audio/SoundManager.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// SDL's dummy audio driver mixes in real time without any sound hardware.
class SdlSoundBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its driver when audio starts, so this has to happen before a back end is opened.
    // Tests that want a failing driver overwrite it first. The log is cleared because several
    // tests count its lines exactly.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::Clear();
  }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

  std::unique_ptr<SoundManager> OpenManager(const std::filesystem::path& soundsDir) {
    std::string error;
    auto backend = SdlSoundBackend::Open(soundsDir, &error);
    EXPECT_NE(backend, nullptr) << error;
    // The failure is already recorded with its reason, so callers need to check for null before
    // they use the manager.
    if (!backend) return nullptr;
    return std::make_unique<SoundManager>(std::move(backend));
  }

  static void Play(SoundManager& manager, std::string_view clip, bool loop = false,
                   float pitch = kClipDefault, std::function<void()> onEnd = {}) {
    manager.PlayEffect(clip, loop, 0.0f, kClipDefault, pitch, {}, std::move(onEnd), kDuckingNone,
                       0.0f, 1.0f);
  }

  // Updates the manager as a frame loop would until `done` holds or two seconds pass.
  template <typename Done>
  static bool UpdateUntil(SoundManager& manager, Done done) {
    // The condition is tested before the deadline, so one that already holds returns true without
    // an update. The 5 ms sleep matches the 0.005 s passed to Update, which keeps the manager's
    // time close to the mixer's.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      SDL_Delay(5);
      manager.Update(0.005f);
    }
    return true;
  }

  static int LinesMentioning(std::string_view fragment) {
    const auto& lines = Log::Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(fragment) != std::string::npos;
    }));
  }
};

TEST_F(SdlSoundBackendTest, PlaysAShippedClipUntilItEnds) {
  auto manager = OpenManager(testing_audio::SoundsDir());
  ASSERT_NE(manager, nullptr);
  bool ended = false;
  Play(*manager, "ButtonClick", false, kClipDefault, [&] { ended = true; });
  // The voice counts as playing as soon as the play call returns, before any Update.
  EXPECT_EQ(manager->Backend().PlayingCount(), 1);
  EXPECT_TRUE(UpdateUntil(*manager, [&] { return ended; }));
  EXPECT_EQ(manager->Backend().PlayingCount(), 0);
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SdlSoundBackendTest, PitchChangesHowLongAClipPlays) {
  auto manager = OpenManager(testing_audio::SoundsDir());
  ASSERT_NE(manager, nullptr);
  // BallDie lasts 0.32 s: 0.64 s an octave down, 0.16 s an octave up.
  bool lowEnded = false;
  int highEnded = 0;
  Play(*manager, "BallDie", false, 0.5f, [&] { lowEnded = true; });
  for (int copy = 0; copy < 2; ++copy) Play(*manager, "BallDie", false, 2.0f, [&] { ++highEnded; });
  // Two copies of the same clip overlap instead of replacing each other, so the count is one low
  // plus two high.
  EXPECT_EQ(manager->Backend().PlayingCount(), 3);

  // Also stops when the low copy ends first. The wrong order then fails at the two checks below
  // rather than by running into the time limit.
  EXPECT_TRUE(UpdateUntil(*manager, [&] { return highEnded == 2 || lowEnded; }));
  EXPECT_EQ(highEnded, 2);
  EXPECT_FALSE(lowEnded);
  EXPECT_TRUE(UpdateUntil(*manager, [&] { return lowEnded; }));
}

TEST_F(SdlSoundBackendTest, MutedRequestsPlayNothingWhileLoopsRunOn) {
  auto manager = OpenManager(testing_audio::SoundsDir());
  ASSERT_NE(manager, nullptr);
  // Started before the mute, so it is the one voice still counted below; the two clips requested
  // afterwards add none.
  Play(*manager, "funnySlip", /*loop=*/true);
  manager->Mute();
  Play(*manager, "ButtonClick");
  Play(*manager, "CloseBtn");
  EXPECT_EQ(manager->Backend().PlayingCount(), 1);
  manager->StopAll();
  manager->Update(0.016f);
  EXPECT_EQ(manager->Backend().PlayingCount(), 0);
}

TEST_F(SdlSoundBackendTest, UnplayableClipsLogOneLineEachAndPlayNothing) {
  testing_support::TempDir temp;
  std::filesystem::path sounds = temp.path() / "sounds";
  std::filesystem::create_directory(sounds);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // back end reads it.
  std::ofstream(sounds / "Broken.wav") << "not a wave file";
  // A real clip just outside the sounds folder must stay out of reach.
  std::filesystem::copy_file(testing_audio::SoundsDir() / "ButtonClick.wav",
                             temp.path() / "Outside.wav");

  auto manager = OpenManager(sounds);
  ASSERT_NE(manager, nullptr);
  int ended = 0;
  // Two rounds of four names make eight requests. Each bad name is logged just the first time,
  // giving four lines, while the end callback runs for each request, giving eight.
  for (int repeat = 0; repeat < 2; ++repeat)
    for (const char* clip : {"NoSuchClip", "Broken", "../Outside", ""})
      Play(*manager, clip, false, kClipDefault, [&] { ++ended; });

  EXPECT_EQ(manager->Backend().PlayingCount(), 0);
  EXPECT_EQ(LinesMentioning("\"NoSuchClip\" not found"), 1);
  EXPECT_EQ(LinesMentioning("\"Broken\" could not be read"), 1);
  EXPECT_EQ(LinesMentioning("\"../Outside\" is not a valid clip name"), 1);
  EXPECT_EQ(LinesMentioning("\"\" is not a valid clip name"), 1);
  // The total rules out further lines that the fragments above would miss.
  EXPECT_EQ(Log::Lines().size(), 4u);
  manager->Update(0.016f);
  EXPECT_EQ(ended, 8) << "requests that play nothing still end";
}

TEST_F(SdlSoundBackendTest, OnlyOneBackEndOwnsTheDevice) {
  auto manager = OpenManager(testing_audio::SoundsDir());
  ASSERT_NE(manager, nullptr);
  // The second open must fail through its return value and error text while the first manager
  // still holds the device.
  std::string error;
  EXPECT_EQ(SdlSoundBackend::Open(testing_audio::SoundsDir(), &error), nullptr);
  EXPECT_NE(error.find("already open"), std::string::npos) << error;
  manager.reset();
  EXPECT_NE(OpenManager(testing_audio::SoundsDir()), nullptr) << "closing frees the device";
}

TEST_F(SdlSoundBackendTest, NoAudioDeviceFallsBackToSilenceWithOneLogLine) {
  // Replaces the dummy driver from SetUp, so opening the device fails and the null back end is
  // used instead.
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  auto manager = CreateSoundManager(/*headless=*/false, testing_audio::SoundsDir());
  EXPECT_EQ(manager->Backend().Name(), "null");
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].find("no audio device"), std::string::npos) << Log::Lines()[0];
}

TEST_F(SdlSoundBackendTest, StartUpChoosesTheSdlDeviceWhenOneOpens) {
  auto manager = CreateSoundManager(/*headless=*/false, testing_audio::SoundsDir());
  EXPECT_EQ(manager->Backend().Name(), "sdl");
}

TEST_F(SdlSoundBackendTest, ADeviceOpenedInTheBackgroundPlaysOnceReady) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << "the caller starts SDL first";
  auto manager = CreateSoundManager(/*headless=*/false, testing_audio::SoundsDir(),
                                    /*inBackground=*/true);
  // The switch to the opened device takes place inside Update, so waiting without updating would
  // not finish.
  EXPECT_TRUE(UpdateUntil(*manager, [&] { return !manager->AdoptionPending(); }));
  EXPECT_EQ(manager->Backend().Name(), "sdl");
  bool ended = false;
  Play(*manager, "ButtonClick", false, kClipDefault, [&] { ended = true; });
  EXPECT_EQ(manager->Backend().PlayingCount(), 1);
  EXPECT_TRUE(UpdateUntil(*manager, [&] { return ended; }));
  // Closes the first device before the driver changes, since a second back end can't open while
  // one is alive.
  manager.reset();

  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  manager = CreateSoundManager(false, testing_audio::SoundsDir(), true);
  // A failed open also ends the pending state, leaving the null back end in place with a single
  // log line.
  EXPECT_TRUE(UpdateUntil(*manager, [&] { return !manager->AdoptionPending(); }));
  EXPECT_EQ(manager->Backend().Name(), "null");
  EXPECT_EQ(LinesMentioning("no audio device"), 1);
  // Balances the SDL_InitSubSystem call at the top, because SDL counts starts and stops per
  // subsystem.
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace engine
