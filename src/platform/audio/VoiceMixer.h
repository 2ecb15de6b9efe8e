#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Mixes a fixed set of channels of 16-bit stereo samples into one output buffer. Each channel
// plays one clip at its own volume, once or looping; the master volume scales them all. The
// mixer keeps no clip data: a playing channel points at samples its owner keeps alive until the
// channel is halted or has ended. Not thread-safe: its owner serialises the calls (the SDL back
// end holds the audio device's lock around everything but the device's own Mix).
class VoiceMixer {
 public:
  explicit VoiceMixer(int channels);

  int ChannelCount() const { return static_cast<int>(channels_.size()); }
  // Starts `frames` stereo frames at `samples` on `channel`, replacing what it played.
  void Play(int channel, const std::int16_t* samples, std::size_t frames, bool loop);
  // Volumes in [0, 1]; values outside are clamped.
  void SetVolume(int channel, float volume);
  void SetMasterVolume(float volume);
  // Stops one channel, or every channel when `channel` is negative.
  void Halt(int channel);
  bool Playing(int channel) const;

  // Writes `frames` stereo frames to `out`: the sum of the playing channels, clipped to the
  // 16-bit range; silence where nothing plays. A channel that reaches the end of a clip that
  // does not loop stops there.
  void Mix(std::int16_t* out, std::size_t frames);

 private:
  struct Channel {
    const std::int16_t* samples = nullptr;
    std::size_t frames = 0;
    std::size_t position = 0;
    bool loop = false;
    bool playing = false;
    float volume = 1.0f;
  };
  std::vector<Channel> channels_;
  std::vector<float> sum_;
  float master_ = 1.0f;
};

}  // namespace engine
