/*
 * Adds up the playing channels in floating point and clips once at the end, so loud channels
 * cannot overflow along the way. Play, Halt and the volume setters only change channel state,
 * which the next Mix reads and advances.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceMixer::VoiceMixer(int channels) : channels_(static_cast<std::size_t>(std::max(channels, 0))) {
  // Room for buffers of up to 4,096 frames, so the audio thread does not allocate for them.
  sum_.reserve(4096 * 2);
}

void VoiceMixer::Play(int channel, const std::int16_t* samples, std::size_t frames, bool loop) {
  Channel& c = channels_.at(static_cast<std::size_t>(channel));
  c.samples = samples;
  c.frames = frames;
  c.position = 0;
  c.loop = loop;
  // An empty clip must never count as playing: if looped, it would keep the loop in Mix from
  // advancing.
  c.playing = samples != nullptr && frames > 0;
}

void VoiceMixer::SetVolume(int channel, float volume) {
  channels_.at(static_cast<std::size_t>(channel)).volume = std::clamp(volume, 0.0f, 1.0f);
}

void VoiceMixer::SetMasterVolume(float volume) {
  master_ = std::clamp(volume, 0.0f, 1.0f);
}

void VoiceMixer::Halt(int channel) {
  if (channel >= 0) {
    channels_.at(static_cast<std::size_t>(channel)).playing = false;
    return;
  }
  for (Channel& c : channels_) c.playing = false;
}

bool VoiceMixer::Playing(int channel) const {
  return channels_.at(static_cast<std::size_t>(channel)).playing;
}

void VoiceMixer::Mix(std::int16_t* out, std::size_t frames) {
  const std::size_t values = frames * 2;
  sum_.assign(values, 0.0f);
  for (Channel& c : channels_) {
    const float gain = c.volume * master_;
    std::size_t written = 0;
    while (c.playing && written < frames) {
      // A looping clip of 100 frames fills a 250-frame buffer in runs of 100, 100 and 50, leaving
      // position at 50.
      const std::size_t run = std::min(frames - written, c.frames - c.position);
      const std::int16_t* from = c.samples + c.position * 2;
      float* to = sum_.data() + written * 2;
      // Silent channels skip the adding but still advance, so they end on time.
      if (gain > 0.0f)
        for (std::size_t i = 0; i < run * 2; ++i) to[i] += static_cast<float>(from[i]) * gain;
      written += run;
      c.position += run;
      if (c.position == c.frames) {
        c.position = 0;
        c.playing = c.loop;
      }
    }
  }
  for (std::size_t i = 0; i < values; ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(sum_[i], -32768.0f, 32767.0f)));
}

}  // namespace engine
