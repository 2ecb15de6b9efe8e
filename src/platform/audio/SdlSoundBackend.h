#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/SoundBackend.h"
#include "platform/audio/VoiceMixer.h"

namespace engine {

// Plays clips on SDL's audio device through our own mixer (VoiceMixer), 32 channels of 16-bit
// stereo at 44.1 kHz. A clip named N is the file `<soundsDir>/N.wav`, loaded on first use,
// converted to the device's format and kept. A missing or unreadable clip logs one line naming
// it and plays nothing. Pitch is done by resampling (a pitch of 2 plays twice as fast, an octave
// up); each pitch of a clip is converted once and kept. Ducking and the location are received
// but not applied: the game plays everything at the listener.
class SdlSoundBackend final : public SoundBackend {
 public:
  // Opens the audio device. Returns nullptr, with the reason in `error`, when it cannot be
  // opened (no sound hardware, no driver) or is already open.
  static std::unique_ptr<SdlSoundBackend> Open(std::filesystem::path soundsDir, std::string* error);
  ~SdlSoundBackend() override;
  // Puts what the sound driver said, if anything, into the log; the driver may speak from any
  // thread, the log is written from the main thread only. Called each frame while a device plays.
  static void LogDriverMessages();
  SdlSoundBackend(const SdlSoundBackend&) = delete;
  SdlSoundBackend& operator=(const SdlSoundBackend&) = delete;

  std::string_view Name() const override { return "sdl"; }
  VoiceId Play(const SoundRequest& request) override;
  void SetOutputVolume(float volume) override;
  std::vector<VoiceId> TakeFinished() override;
  void StopAll() override;
  int PlayingCount() const override;

 private:
  // Interleaved stereo frames in the device's format.
  using Samples = std::vector<std::int16_t>;

  SdlSoundBackend(std::filesystem::path soundsDir, std::uint32_t device);
  static void Fill(void* self, std::uint8_t* stream, int bytes);
  const Samples* SamplesFor(const std::string& clip, float pitch);
  const Samples* LoadClip(const std::string& clip);
  void RetireFinished();

  std::filesystem::path soundsDir_;
  std::uint32_t device_ = 0;
  // Touched by the device's thread (Fill) and the main thread, always under the device's lock.
  VoiceMixer mixer_;
  // Clip name -> pitch in hundredths -> samples; pitch 100 is the file as loaded. The map's
  // nodes never move, so a playing channel's samples stay put while others are added.
  std::unordered_map<std::string, std::unordered_map<int, Samples>> clips_;
  std::unordered_set<std::string> unplayable_;
  std::vector<VoiceId> channelVoice_;
  std::vector<VoiceId> finished_;
  VoiceId nextVoice_ = 1;
};

}  // namespace engine
