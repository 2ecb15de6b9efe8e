/*
 * Simulates playback with lists alone: Play adds voices, and TakeFinished reports those that ended
 * or were stopped.
 */
#include "platform/audio/NullSoundBackend.h"

#include <utility>

namespace engine {

VoiceId NullSoundBackend::Play(const SoundRequest& request) {
  requests_.push_back(request);
  // Already recorded above; ids start at 1, so 0 means no voice.
  if (request.muted) return 0;
  ++started_;
  VoiceId id = nextVoice_++;
  playing_.push_back({id, request.loop});
  return id;
}

std::vector<VoiceId> NullSoundBackend::TakeFinished() {
  std::vector<VoiceId> finished = std::exchange(stopped_, {});
  for (const Voice& voice : playing_)
    if (!voice.loop) finished.push_back(voice.id);
  // Looping voices stay until StopAll.
  std::erase_if(playing_, [](const Voice& voice) { return !voice.loop; });
  return finished;
}

void NullSoundBackend::StopAll() {
  for (const Voice& voice : playing_) stopped_.push_back(voice.id);
  playing_.clear();
}

}  // namespace engine
