// Checks the shipped sound bank (rendered by tools/make-sounds): every clip loads, is heard,
// never clips and starts and ends softly, so no clip clicks when it starts or stops.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AudioTestPaths.h"

namespace engine {
namespace {

std::vector<std::filesystem::path> ShippedClips() {
  std::vector<std::filesystem::path> clips;
  for (const auto& entry : std::filesystem::directory_iterator(testing_audio::SoundsDir()))
    if (entry.path().extension() == ".wav") clips.push_back(entry.path());
  // Directory order is unspecified, so sorting keeps the order of reported failures stable.
  std::sort(clips.begin(), clips.end());
  return clips;
}

TEST(SoundBankTest, EveryClipLoadsIsHeardAndStaysBelowFullScale) {
  std::vector<std::filesystem::path> clips = ShippedClips();
  ASSERT_FALSE(clips.empty()) << "no clips in " << testing_audio::SoundsDir();
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip.filename().string());
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(clip.string().c_str(), &spec, &data, &length), nullptr) << SDL_GetError();
    // The length is in bytes, so it is halved to count 16-bit samples. Copying them out lets SDL's
    // buffer be freed before the later fatal check can leave the function.
    std::vector<Sint16> samples(length / sizeof(Sint16));
    std::copy_n(data, samples.size() * sizeof(Sint16), reinterpret_cast<Uint8*>(samples.data()));
    SDL_FreeWAV(data);

    EXPECT_EQ(spec.freq, 44100);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    EXPECT_LE(spec.channels, 2);
    // Samples are interleaved, so dividing by the channel count gives frames: 1.5 s is 66150 of
    // them.
    EXPECT_LT(samples.size() / spec.channels, 44100u * 3 / 2) << "longer than 1.5 s";
    ASSERT_FALSE(samples.empty());

    int peak = 0;
    // Widening to int first matters for -32768, whose absolute value doesn't fit in 16 bits.
    for (Sint16 s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 32768 / 10) << "too quiet to be heard";
    EXPECT_LT(peak, 32767) << "clips";
    // Integer division gives 655, about 2% of full scale, while the loudness floor above is 3276,
    // about 10%.
    const int soft = 32768 / 50;
    EXPECT_LT(std::abs(static_cast<int>(samples.front())), soft) << "starts with a click";
    EXPECT_LT(std::abs(static_cast<int>(samples.back())), soft) << "ends with a click";
  }
}

}  // namespace
}  // namespace engine
