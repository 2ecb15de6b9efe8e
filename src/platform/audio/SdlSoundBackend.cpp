#include "platform/audio/SdlSoundBackend.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/core/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;

constexpr int kOutputChannels = 2;
constexpr int kBytesPerFrame = kOutputChannels * static_cast<int>(sizeof(std::int16_t));

// The game has one sound device; a second back end would fight the first over it.
bool gDeviceOpen = false;

// Clip names become file names, so nothing that could leave the sounds folder is accepted.
bool IsValidClipName(const std::string& clip) {
  return !clip.empty() && std::all_of(clip.begin(), clip.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-';
  });
}

// ALSA prints its own complaints (missing cards, unknown PCM names in the system's config) straight
// to stderr while SDL probes the devices, often a dozen lines on a machine without a sound card.
// Its error handler takes the first into our log and drops the rest as the same story. SDL
// loads libasound itself, so the handler is set through the already loaded (or loadable) library
// rather than by linking it; with no ALSA on the machine there is nothing to silence.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

// ALSA can speak from any thread (the device may be opened on one of its own, SDL probes on
// another), so its line waits here until the main thread hands it to the log.
std::mutex gAlsaMutex;
std::string gAlsaLine;

#ifdef __EMSCRIPTEN__
void RouteAlsaMessagesToLog() {}  // the browser's audio is no ALSA, and there is no dlopen
#else
void LogAlsaMessage(const char* file, int line, const char* function, int err, const char* fmt,
                    ...) {
  static bool logged = false;
  const std::lock_guard lock(gAlsaMutex);
  if (logged) return;
  logged = true;
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt ? fmt : "", args);
  va_end(args);
  std::string entry = "ALSA: ";
  entry += text;
  if (err != 0) entry += " (error " + std::to_string(err) + ")";
  if (function) entry += std::string(" in ") + function;
  entry += "; further ALSA messages are not shown";
  (void)file;
  (void)line;
  gAlsaLine = std::move(entry);
}

void RouteAlsaMessagesToLog() {
  static const bool routed = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return false;
    auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (!set) return false;
    set(&LogAlsaMessage);
    // Kept open: the handler must stay in place for as long as SDL uses the library.
    return true;
  }();
  (void)routed;
}
#endif

}  // namespace

std::unique_ptr<SdlSoundBackend> SdlSoundBackend::Open(std::filesystem::path soundsDir,
                                                       std::string* error) {
  auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  if (gDeviceOpen) return fail("the audio device is already open");
  RouteAlsaMessagesToLog();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return fail(std::string("SDL audio: ") + SDL_GetError());
  // The back end is made first so the device's callback has its mixer from the first buffer;
  // the device starts paused and is unpaused once both are in place.
  auto backend = std::unique_ptr<SdlSoundBackend>(new SdlSoundBackend(std::move(soundsDir), 0));
  SDL_AudioSpec want{};
  want.freq = kFrequency;
  want.format = AUDIO_S16SYS;
  want.channels = kOutputChannels;
  want.samples = kBufferFrames;
  want.callback = &SdlSoundBackend::Fill;
  want.userdata = backend.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to the hardware's format itself, so the mixer always
  // works in the one format the clips are converted to.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    std::string reason = std::string("SDL audio device: ") + SDL_GetError();
    backend.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(std::move(reason));
  }
  backend->device_ = device;
  gDeviceOpen = true;
  SDL_PauseAudioDevice(device, 0);
  return backend;
}

SdlSoundBackend::SdlSoundBackend(std::filesystem::path soundsDir, std::uint32_t device)
    : soundsDir_(std::move(soundsDir)),
      device_(device),
      mixer_(kChannels),
      channelVoice_(kChannels, 0) {}

SdlSoundBackend::~SdlSoundBackend() {
  if (device_ == 0) return;  // never opened: the device and subsystem are not ours
  // Closing waits for the callback to return, so no channel reads a clip freed below.
  SDL_CloseAudioDevice(device_);
  clips_.clear();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gDeviceOpen = false;
}

void SdlSoundBackend::LogDriverMessages() {
  std::string line;
  {
    const std::lock_guard lock(gAlsaMutex);
    line = std::exchange(gAlsaLine, {});
  }
  if (!line.empty()) Log::Write(line);
}

void SdlSoundBackend::Fill(void* self, std::uint8_t* stream, int bytes) {
  auto* backend = static_cast<SdlSoundBackend*>(self);
  backend->mixer_.Mix(reinterpret_cast<std::int16_t*>(stream),
                      static_cast<std::size_t>(bytes / kBytesPerFrame));
}

const SdlSoundBackend::Samples* SdlSoundBackend::LoadClip(const std::string& clip) {
  if (unplayable_.contains(clip)) return nullptr;
  auto unplayable = [&](const std::string& line) -> const Samples* {
    Log::Write(line);
    unplayable_.insert(clip);
    return nullptr;
  };
  if (!IsValidClipName(clip))
    return unplayable("Sound clip \"" + clip + "\" is not a valid clip name; it plays nothing");
  std::filesystem::path file = soundsDir_ / (clip + ".wav");
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(file, ignored))
    return unplayable("Sound clip \"" + clip + "\" not found: " + file.string());
  auto unreadable = [&](const std::string& reason) {
    return unplayable("Sound clip \"" + clip + "\" could not be read from " + file.string() + ": " +
                      reason);
  };
  SDL_AudioSpec spec{};
  Uint8* wav = nullptr;
  Uint32 wavBytes = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &spec, &wav, &wavBytes))
    return unreadable(SDL_GetError());
  SDL_AudioCVT cvt{};
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, kOutputChannels,
                        kFrequency) < 0) {
    SDL_FreeWAV(wav);
    return unreadable(SDL_GetError());
  }
  std::vector<Uint8> buffer(static_cast<std::size_t>(wavBytes) *
                            static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::copy(wav, wav + wavBytes, buffer.begin());
  SDL_FreeWAV(wav);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(wavBytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return unreadable(SDL_GetError());
  const std::size_t bytes = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len);
  Samples samples(bytes / sizeof(std::int16_t));
  std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(std::int16_t));
  return &(clips_[clip][100] = std::move(samples));
}

const SdlSoundBackend::Samples* SdlSoundBackend::SamplesFor(const std::string& clip, float pitch) {
  auto found = clips_.find(clip);
  const Samples* base = found != clips_.end() ? &found->second.at(100) : LoadClip(clip);
  int key = static_cast<int>(std::lround(pitch * 100.0f));
  if (!base || key == 100) return base;
  auto& variants = clips_.at(clip);
  if (auto it = variants.find(key); it != variants.end()) return &it->second;

  // Reading the samples as if recorded at rate*pitch and converting back to the device rate
  // shortens them by the pitch factor, which raises the pitch by the same factor.
  int sourceRate = static_cast<int>(std::lround(kFrequency * (key / 100.0)));
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, kOutputChannels, sourceRate,
                                               AUDIO_S16SYS, kOutputChannels, kFrequency);
  if (!stream) return base;
  Samples variant;
  bool ok = SDL_AudioStreamPut(stream, base->data(),
                               static_cast<int>(base->size() * sizeof(std::int16_t))) == 0 &&
            SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    const int available = SDL_AudioStreamAvailable(stream);
    variant.resize(static_cast<std::size_t>(available) / sizeof(std::int16_t));
    int got = SDL_AudioStreamGet(stream, variant.data(),
                                 static_cast<int>(variant.size() * sizeof(std::int16_t)));
    ok = got > 0;
    if (ok) variant.resize(static_cast<std::size_t>(got) / sizeof(std::int16_t));
  }
  SDL_FreeAudioStream(stream);
  if (!ok) return base;
  return &variants.emplace(key, std::move(variant)).first->second;
}

VoiceId SdlSoundBackend::Play(const SoundRequest& request) {
  // Loaded even while muted, so a missing clip is reported whether or not sound is on.
  const Samples* samples = SamplesFor(request.clip, request.pitch);
  if (request.muted || !samples) return 0;
  RetireFinished();
  // A channel is reused only after its voice was retired here, so an ending voice is never
  // mistaken for the one that replaced it.
  auto free = std::find(channelVoice_.begin(), channelVoice_.end(), VoiceId{0});
  if (free == channelVoice_.end()) return 0;
  int channel = static_cast<int>(free - channelVoice_.begin());
  SDL_LockAudioDevice(device_);
  mixer_.SetVolume(channel, request.volume);
  mixer_.Play(channel, samples->data(), samples->size() / kOutputChannels, request.loop);
  SDL_UnlockAudioDevice(device_);
  *free = nextVoice_++;
  return *free;
}

void SdlSoundBackend::SetOutputVolume(float volume) {
  SDL_LockAudioDevice(device_);
  mixer_.SetMasterVolume(volume);
  SDL_UnlockAudioDevice(device_);
}

void SdlSoundBackend::RetireFinished() {
  SDL_LockAudioDevice(device_);
  for (int channel = 0; channel < kChannels; ++channel) {
    VoiceId& voice = channelVoice_[static_cast<size_t>(channel)];
    if (voice != 0 && !mixer_.Playing(channel)) {
      finished_.push_back(voice);
      voice = 0;
    }
  }
  SDL_UnlockAudioDevice(device_);
}

std::vector<VoiceId> SdlSoundBackend::TakeFinished() {
  LogDriverMessages();
  RetireFinished();
  return std::exchange(finished_, {});
}

void SdlSoundBackend::StopAll() {
  SDL_LockAudioDevice(device_);
  mixer_.Halt(-1);
  SDL_UnlockAudioDevice(device_);
  RetireFinished();
}

int SdlSoundBackend::PlayingCount() const {
  int playing = 0;
  SDL_LockAudioDevice(device_);
  for (int channel = 0; channel < kChannels; ++channel)
    if (channelVoice_[static_cast<size_t>(channel)] != 0 && mixer_.Playing(channel)) ++playing;
  SDL_UnlockAudioDevice(device_);
  return playing;
}

}  // namespace engine
