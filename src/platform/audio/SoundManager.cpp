/*
 * Turns requests for clips by name into voices of a back end and sees that their end callbacks run
 * from Update, outside the call that made the request. PlayEffect settles volume and pitch, then
 * either parks the request in the delayed list or passes it to Start, which files the callback
 * under the voice id, or as due when nothing started. Update counts down delays, adopts a back end
 * that has finished opening, collects ended voices and runs the due callbacks last.
 */
#include "platform/audio/SoundManager.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/audio/NullSoundBackend.h"
#include "platform/audio/SdlSoundBackend.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/EngineService.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

// Anything that is not a usable number (the default marker, infinities, NaN) means the default.
float Resolve(float requested, float fallback, float low, float high) {
  // kClipDefault is the largest finite float, so the finite test alone would let it through and
  // the clamp would turn it into the upper bound, a pitch of 4 for instance.
  if (requested == kClipDefault || !std::isfinite(requested)) return fallback;
  return std::clamp(requested, low, high);
}

// The manager of a running engine without a sound system, or of code with no engine.
struct EnginelessSound {
  std::unique_ptr<SoundManager> manager;
};

std::unique_ptr<SoundManager>& CurrentSlot() {
  return EngineService<EnginelessSound>().manager;
}

}  // namespace

SoundManager::SoundManager(std::unique_ptr<SoundBackend> backend) : backend_(std::move(backend)) {
  // From here on backend_ is never null, which the unchecked calls elsewhere rely on; AdoptIfReady
  // keeps this by swapping in only a back end that opened.
  if (!backend_) backend_ = std::make_unique<NullSoundBackend>();
  ApplyOutputVolume();
}

SoundManager::~SoundManager() = default;

void SoundManager::PlayEffect(std::string_view clip, bool loop, float delay, float volume,
                              float pitch, SoundLocation location, std::function<void()> onEnd,
                              int duckingSetting, float duckVolume, float duckPitch) {
  ClipDefaults defaults;
  // Looked up with find so that playing a clip without defaults adds no entry. Defaults are
  // settled now, so changing them later leaves a delayed request as it was.
  if (auto it = clipDefaults_.find(std::string(clip)); it != clipDefaults_.end())
    defaults = it->second;
  SoundRequest request;
  request.clip = std::string(clip);
  request.loop = loop;
  request.volume = Resolve(volume, defaults.volume, 0.0f, 1.0f);
  request.pitch = Resolve(pitch, defaults.pitch, kMinPitch, kMaxPitch);
  request.location = location;
  request.duckingSetting = duckingSetting;
  request.duckVolume = duckVolume;
  request.duckPitch = duckPitch;
  // A NaN, infinite, zero or negative delay starts the clip at once.
  if (std::isfinite(delay) && delay > 0.0f) {
    delayed_.push_back({delay, std::move(request), std::move(onEnd)});
    return;
  }
  Start(std::move(request), std::move(onEnd));
}

void SoundManager::Start(SoundRequest request, std::function<void()> onEnd) {
  // Stamped here and not in PlayEffect, so a delayed request carries the mute state of the moment
  // it starts.
  request.muted = muted_;
  VoiceId voice = backend_->Play(request);
  if (!onEnd) return;
  // With no voice there is no id to wait for, so the callback is queued; calling it here would run
  // it inside the caller's PlayEffect.
  if (voice != 0)
    endCallbacks_.emplace(voice, std::move(onEnd));
  else
    dueCallbacks_.push_back(std::move(onEnd));
}

void SoundManager::Mute() {
  muted_ = !muted_;
  ApplyOutputVolume();
}

void SoundManager::SetListenerVolume(float volume) {
  listenerVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  ApplyOutputVolume();
}

void SoundManager::ApplyOutputVolume() {
  // Muting leaves listenerVolume_ alone: at 0.4 the back end gets 0 while muted and 0.4 again
  // afterwards.
  backend_->SetOutputVolume(muted_ ? 0.0f : listenerVolume_);
}

void SoundManager::SetClipDefaults(std::string_view clip, float volume, float pitch) {
  // Stored values are already in range, because Resolve returns a fallback without clamping it.
  clipDefaults_[std::string(clip)] = {Resolve(volume, 1.0f, 0.0f, 1.0f),
                                      Resolve(pitch, 1.0f, kMinPitch, kMaxPitch)};
}

void SoundManager::Update(float deltaSeconds) {
  // A frame with no usable time step skips only the countdown; adoption and callbacks still go
  // ahead.
  if (std::isfinite(deltaSeconds) && deltaSeconds > 0.0f) {
    std::vector<Delayed> waiting = std::move(delayed_);
    delayed_.clear();
    for (Delayed& entry : waiting) {
      // A delay of 0.5 with steps of 0.2 leaves 0.3, then 0.1, and starts on the third Update.
      entry.remaining -= deltaSeconds;
      if (entry.remaining <= 0.0f)
        Start(std::move(entry.request), std::move(entry.onEnd));
      else
        delayed_.push_back(std::move(entry));
    }
  }
  // Both calls can queue callbacks, so they come before the due list is taken and those callbacks
  // run in this same Update.
  AdoptIfReady();
  CollectFinished();
  // A callback may play again; what it starts is handled by a later Update.
  std::vector<std::function<void()>> due = std::move(dueCallbacks_);
  dueCallbacks_.clear();
  for (auto& callback : due) callback();
}

void SoundManager::CollectFinished() {
  for (VoiceId voice : backend_->TakeFinished()) {
    auto it = endCallbacks_.find(voice);
    // Voices started without an end callback have no entry here.
    if (it == endCallbacks_.end()) continue;
    dueCallbacks_.push_back(std::move(it->second));
    endCallbacks_.erase(it);
  }
}

void SoundManager::AdoptWhenReady(std::future<OpenResult> pending, std::string failureLine) {
  pending_ = std::move(pending);
  pendingFailureLine_ = std::move(failureLine);
}

void SoundManager::AdoptIfReady() {
  // The zero wait only polls, so a slow device never stalls the frame. Once get() has run the
  // future is no longer valid, and this returns early from then on.
  if (!pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return;
  OpenResult opened = pending_.get();
  SdlSoundBackend::LogDriverMessages();
  if (!opened.backend) {
    Log::Write(pendingFailureLine_ + " (" + opened.error + "); playing silently");
    return;
  }
  // The old back end must be stopped and drained before it is replaced, since CollectFinished asks
  // whichever one backend_ holds.
  backend_->StopAll();
  CollectFinished();
  // Voice ids belong to the back end that gave them: whatever has not ended by now never will.
  for (auto& [voice, callback] : endCallbacks_) dueCallbacks_.push_back(std::move(callback));
  // A new back end may hand out the same ids again, and a leftover entry would then be tied to the
  // wrong voice.
  endCallbacks_.clear();
  backend_ = std::move(opened.backend);
  // The new back end has not yet been told the volume or mute state set while it was opening.
  ApplyOutputVolume();
}

void SoundManager::StopAll() {
  // Delayed requests have no voice that could report an end, so their callbacks are queued
  // directly; those of started voices wait for TakeFinished.
  for (Delayed& entry : delayed_)
    if (entry.onEnd) dueCallbacks_.push_back(std::move(entry.onEnd));
  delayed_.clear();
  backend_->StopAll();
}

SoundManager& SoundManager::Current() {
  auto& slot = CurrentSlot();
  if (SoundSystem* system = SoundSystem::Current()) return system->manager();
  if (!slot) slot = std::make_unique<SoundManager>(nullptr);
  return *slot;
}

void SoundManager::SetCurrent(std::unique_ptr<SoundManager> manager) {
  auto& slot = CurrentSlot();
  if (SoundSystem* system = SoundSystem::Current()) return system->Replace(std::move(manager));
  slot = std::move(manager);
}

std::unique_ptr<SoundManager> CreateSoundManager(bool headless,
                                                 const std::filesystem::path& soundsDir,
                                                 bool inBackground) {
  if (headless) return std::make_unique<SoundManager>(nullptr);
  // Copies the path, since the background task can outlive the caller's reference.
  auto open = [soundsDir] {
    SoundManager::OpenResult result;
    result.backend = SdlSoundBackend::Open(soundsDir, &result.error);
    return result;
  };
  const std::string failureLine = "Sound: no audio device could be opened";
  auto manager = std::make_unique<SoundManager>(nullptr);
  if (inBackground) {
    // SDL keeps per-thread state (its error text) that only its own threads free when they
    // end, so the opening runs on one of those; the task just waits for it.
    auto task = [open] {
      // The job lives on this task's stack, which is sound only because SDL_WaitThread returns
      // before the job goes out of scope.
      struct Job {
        decltype(open) opener;
        SoundManager::OpenResult result;
      } job{open, {}};
      auto run = [](void* data) {
        auto* job = static_cast<Job*>(data);
        job->result = job->opener();
        return 0;
      };
      SDL_Thread* thread = SDL_CreateThread(run, "sound-open", &job);
      if (!thread) {
        job.result.error = std::string("no thread to open it on: ") + SDL_GetError();
        return std::move(job.result);
      }
      SDL_WaitThread(thread, nullptr);
      return std::move(job.result);
    };
    // A deferred task would never report ready to the zero wait in AdoptIfReady, hence the
    // explicit async policy. A future from std::async also blocks when destroyed, so dropping the
    // manager early waits for the opening to end.
    manager->AdoptWhenReady(std::async(std::launch::async, std::move(task)), failureLine);
    return manager;
  }
  SoundManager::OpenResult opened = open();
  SdlSoundBackend::LogDriverMessages();
  if (!opened.backend) {
    Log::Write(failureLine + " (" + opened.error + "); playing silently");
    return manager;
  }
  return std::make_unique<SoundManager>(std::move(opened.backend));
}

}  // namespace engine
