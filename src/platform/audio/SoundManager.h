#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/SoundBackend.h"

namespace engine {

// Plays clips by name through one back end and owns the mute state and the listener volume.
// While muted nothing is heard, yet every request still reaches the back end (marked muted).
class SoundManager {
 public:
  // A null `backend` makes a silent manager on a NullSoundBackend.
  explicit SoundManager(std::unique_ptr<SoundBackend> backend);
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Volume and pitch equal to kClipDefault mean the clip's defaults; other volumes are clamped
  // to [0, 1], pitches to [0.25, 4]. A request with a delay reaches the back end once Update
  // has advanced that far. `onEnd` runs, from Update, once the voice ends (a loop ends only when
  // stopped), or at the next Update when nothing plays (muted, missing clip).
  void PlayEffect(std::string_view clip, bool loop, float delay, float volume, float pitch,
                  SoundLocation location, std::function<void()> onEnd, int duckingSetting,
                  float duckVolume, float duckPitch);

  bool IsMuted() const { return muted_; }
  // Toggles between muted and unmuted.
  void Mute();

  // The master volume in [0, 1]; scales every voice, those already playing included.
  void SetListenerVolume(float volume);
  float ListenerVolume() const { return listenerVolume_; }

  // The volume and pitch a clip plays at when a request asks for kClipDefault (else 1 and 1).
  void SetClipDefaults(std::string_view clip, float volume, float pitch);

  // Called once a frame with real (unscaled) seconds: starts delayed requests that are due and
  // runs the end callbacks of voices that ended.
  void Update(float deltaSeconds);
  // Ends every voice and drops delayed requests; their end callbacks run at the next Update.
  void StopAll();

  SoundBackend& Backend() { return *backend_; }

  // Hands the manager a back end that is still being opened elsewhere (a device can take a
  // while). Until it is ready the current back end plays; the first Update after it is ready
  // adopts it, when it opened, or keeps the current one and logs `failureLine` with the reason.
  // Voices of the old back end are stopped at the switch and their end callbacks run.
  struct OpenResult {
    std::unique_ptr<SoundBackend> backend;
    std::string error;
  };
  void AdoptWhenReady(std::future<OpenResult> pending, std::string failureLine);
  bool AdoptionPending() const { return pending_.valid(); }

  // The manager the game's sound catalogue plays through: the running engine's (its
  // SoundSystem). An engine without a sound system, and code running with no engine (the
  // manager's own tests), get a silent manager on a NullSoundBackend until they set one; a
  // fresh engine starts from a fresh silent one.
  static SoundManager& Current();
  // Replaces the current manager (the running engine's, else the engine-less one); nullptr
  // restores a fresh silent one.
  static void SetCurrent(std::unique_ptr<SoundManager> manager);

 private:
  struct ClipDefaults {
    float volume = 1.0f;
    float pitch = 1.0f;
  };
  struct Delayed {
    float remaining;
    SoundRequest request;
    std::function<void()> onEnd;
  };

  void Start(SoundRequest request, std::function<void()> onEnd);
  void ApplyOutputVolume();
  void AdoptIfReady();
  void CollectFinished();

  std::unique_ptr<SoundBackend> backend_;
  bool muted_ = false;
  float listenerVolume_ = 1.0f;
  std::unordered_map<std::string, ClipDefaults> clipDefaults_;
  std::vector<Delayed> delayed_;
  std::unordered_map<VoiceId, std::function<void()>> endCallbacks_;
  std::vector<std::function<void()>> dueCallbacks_;
  std::future<OpenResult> pending_;
  std::string pendingFailureLine_;
};

// The back end for this run: headless runs get the null one; otherwise SDL's audio device
// playing clips from `soundsDir`, falling back to null (with one log line) when no audio device
// opens. With `inBackground` the device is opened on a thread of its own (probing the sound
// drivers, and giving up on them, can take a tenth of a second) and the manager plays silently
// until its first Update after the device is ready; the caller must have started SDL already,
// so that no two threads start it at once.
std::unique_ptr<SoundManager> CreateSoundManager(bool headless,
                                                 const std::filesystem::path& soundsDir,
                                                 bool inBackground = false);

}  // namespace engine
