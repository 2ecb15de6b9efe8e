/*
 * Checks how stereo 16-bit clips are mixed: channel and master volume, clipping, the end of a
 * clip, looping and halting. Samples are interleaved left, right, and lengths are counted in
 * frames of two samples. Each test keeps one mixer across several mixes, so the positions and
 * volumes left by one step are the start of the next.
 */
#include "platform/audio/VoiceMixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

std::vector<std::int16_t> Mixed(VoiceMixer& mixer, std::size_t frames) {
  // Filled with 99 so that samples the mixer leaves unwritten, or adds to, show up as wrong.
  std::vector<std::int16_t> out(frames * 2, 99);
  mixer.Mix(out.data(), frames);
  return out;
}

TEST(VoiceMixerTest, SumsChannelsAtTheirVolumesAndClipsToSixteenBits) {
  const std::vector<std::int16_t> loud = {30000, -30000, 30000, -30000};
  const std::vector<std::int16_t> soft = {1000, 2000, -1000, -2000};
  VoiceMixer mixer(4);
  mixer.Play(0, loud.data(), 2, false);
  mixer.Play(2, loud.data(), 2, false);
  mixer.Play(3, soft.data(), 2, false);
  mixer.SetVolume(3, 0.5f);
  // First left sample: 30000 + 30000 + 1000 * 0.5 = 60500, clipped to 32767.
  EXPECT_EQ(Mixed(mixer, 2), (std::vector<std::int16_t>{32767, -32768, 32767, -32768}));

  mixer.Play(0, soft.data(), 2, false);
  mixer.Play(1, soft.data(), 2, false);
  mixer.SetMasterVolume(0.5f);
  // (1000 + 1000) * 0.5 on the left of the first frame, and so on.
  EXPECT_EQ(Mixed(mixer, 2), (std::vector<std::int16_t>{1000, 2000, -1000, -2000}));
  mixer.SetMasterVolume(0.0f);
  mixer.Play(0, soft.data(), 2, true);
  EXPECT_EQ(Mixed(mixer, 1), (std::vector<std::int16_t>{0, 0}));
  EXPECT_TRUE(mixer.Playing(0)) << "a silent channel still plays on";
}

TEST(VoiceMixerTest, AClipEndsWhereItsSamplesEndAndALoopWrapsAround) {
  const std::vector<std::int16_t> clip = {1, -1, 2, -2, 3, -3};
  VoiceMixer mixer(2);
  mixer.Play(0, clip.data(), 3, false);
  mixer.Play(1, clip.data(), 3, true);
  // Muted, the loop still advances: 2 + 3 frames over a clip of 3 leave it at index 2.
  mixer.SetVolume(1, 0.0f);
  EXPECT_EQ(Mixed(mixer, 2), (std::vector<std::int16_t>{1, -1, 2, -2}));
  EXPECT_TRUE(mixer.Playing(0));
  EXPECT_EQ(Mixed(mixer, 3), (std::vector<std::int16_t>{3, -3, 0, 0, 0, 0}))
      << "silence after the end";
  EXPECT_FALSE(mixer.Playing(0));

  mixer.SetVolume(1, 1.0f);
  // The loop stood at its third frame: it plays that, then starts over, twice round.
  EXPECT_EQ(Mixed(mixer, 5), (std::vector<std::int16_t>{3, -3, 1, -1, 2, -2, 3, -3, 1, -1}));
  EXPECT_TRUE(mixer.Playing(1));
  mixer.Halt(-1);
  EXPECT_FALSE(mixer.Playing(1));
  EXPECT_EQ(Mixed(mixer, 1), (std::vector<std::int16_t>{0, 0}));
}

}  // namespace
}  // namespace engine
