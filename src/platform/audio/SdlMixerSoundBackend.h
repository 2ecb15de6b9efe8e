#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/SoundBackend.h"

struct Mix_Chunk;

namespace engine {

// Plays clips through SDL_mixer. A clip named N is the file `<soundsDir>/N.wav`, loaded on first
// use and kept. A missing or unreadable clip logs one line naming it and plays nothing. Pitch
// is done by resampling (a pitch of 2 plays twice as fast, an octave up). Ducking and the
// location are received but not applied: the game plays everything at the listener.
class SdlMixerSoundBackend final : public SoundBackend {
 public:
  // Opens the audio device. Returns nullptr, with the reason in `error`, when it cannot be
  // opened (no sound hardware, no driver) or is already open.
  static std::unique_ptr<SdlMixerSoundBackend> Open(std::filesystem::path soundsDir,
                                                    std::string* error);
  ~SdlMixerSoundBackend() override;
  SdlMixerSoundBackend(const SdlMixerSoundBackend&) = delete;
  SdlMixerSoundBackend& operator=(const SdlMixerSoundBackend&) = delete;

  std::string_view Name() const override { return "sdl_mixer"; }
  VoiceId Play(const SoundRequest& request) override;
  void SetOutputVolume(float volume) override;
  std::vector<VoiceId> TakeFinished() override;
  void StopAll() override;
  int PlayingCount() const override;

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  // One clip at one playback rate. A pitched copy owns its resampled bytes.
  struct Variant {
    std::vector<unsigned char> samples;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  };

  explicit SdlMixerSoundBackend(std::filesystem::path soundsDir);
  Mix_Chunk* ChunkFor(const std::string& clip, float pitch);
  Mix_Chunk* LoadClip(const std::string& clip);
  void RetireFinished();

  std::filesystem::path soundsDir_;
  // Clip name -> pitch in hundredths -> variant; pitch 100 is the file as loaded.
  std::unordered_map<std::string, std::unordered_map<int, Variant>> clips_;
  std::unordered_set<std::string> unplayable_;
  std::vector<VoiceId> channelVoice_;
  std::vector<VoiceId> finished_;
  VoiceId nextVoice_ = 1;
};

}  // namespace engine
