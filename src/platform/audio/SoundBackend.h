#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A point in the world; kept local so the sound package needs no math types.
struct SoundLocation {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// Passed as volume or pitch, asks for the clip's own default.
inline constexpr float kClipDefault = std::numeric_limits<float>::max();

// Ducking settings: only "none" is applied today; other values are carried to the back end.
inline constexpr int kDuckingNone = 0;

// One play request as it reaches a back end, with the defaults already resolved.
struct SoundRequest {
  std::string clip;
  bool loop = false;
  float volume = 1.0f;  // in [0, 1], before the listener volume
  float pitch = 1.0f;   // 1 is the clip as recorded
  SoundLocation location;
  int duckingSetting = kDuckingNone;
  float duckVolume = 0.0f;
  float duckPitch = 1.0f;
  bool muted = false;  // the manager was muted when the request reached the back end
};

// Identifies one playing instance of a clip; 0 means nothing started.
using VoiceId = std::uint64_t;

// What the sound manager needs from an audio back end. Back ends are driven from the main
// thread only.
class SoundBackend {
 public:
  virtual ~SoundBackend() = default;

  virtual std::string_view Name() const = 0;
  // Receives every request, muted or not. Returns the voice that started, or 0 when nothing
  // plays (muted, clip missing, no free voice).
  virtual VoiceId Play(const SoundRequest& request) = 0;
  // The listener volume (0 while muted); scales every voice, those already playing included.
  virtual void SetOutputVolume(float volume) = 0;
  // Voices that ended since the last call. A looping voice ends only when stopped.
  virtual std::vector<VoiceId> TakeFinished() = 0;
  virtual void StopAll() = 0;
  virtual int PlayingCount() const = 0;
};

}  // namespace engine
