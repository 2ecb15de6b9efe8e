#pragma once

#include <utility>
#include <vector>

#include "platform/audio/SoundBackend.h"

namespace engine {

// Plays nothing audible and records every request, so headless runs and tests can read what
// the game asked for. A started voice that does not loop ends at the next TakeFinished.
class NullSoundBackend final : public SoundBackend {
 public:
  std::string_view Name() const override { return "null"; }
  VoiceId Play(const SoundRequest& request) override;
  void SetOutputVolume(float volume) override { outputVolume_ = volume; }
  std::vector<VoiceId> TakeFinished() override;
  void StopAll() override;
  int PlayingCount() const override { return static_cast<int>(playing_.size()); }

  const std::vector<SoundRequest>& Requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }
  float OutputVolume() const { return outputVolume_; }
  // Voices started since the back end was made: requests that were not muted.
  int StartedCount() const { return started_; }

 private:
  struct Voice {
    VoiceId id;
    bool loop;
  };
  std::vector<SoundRequest> requests_;
  std::vector<Voice> playing_;
  std::vector<VoiceId> stopped_;
  float outputVolume_ = 1.0f;
  VoiceId nextVoice_ = 1;
  int started_ = 0;
};

}  // namespace engine
