#include "platform/audio/SdlMixerSoundBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "platform/core/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;

// SDL_mixer's channels are process-wide, so only one back end may own them.
bool gDeviceOpen = false;

int ToMixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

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

void LogAlsaMessage(const char* file, int line, const char* function, int err, const char* fmt,
                    ...) {
  static bool logged = false;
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
  Log::Write(entry);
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

}  // namespace

void SdlMixerSoundBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
  Mix_FreeChunk(chunk);
}

std::unique_ptr<SdlMixerSoundBackend> SdlMixerSoundBackend::Open(std::filesystem::path soundsDir,
                                                                 std::string* error) {
  auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  if (gDeviceOpen) return fail("the audio device is already open");
  RouteAlsaMessagesToLog();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return fail(std::string("SDL audio: ") + SDL_GetError());
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    std::string reason = std::string("SDL_mixer: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(std::move(reason));
  }
  Mix_AllocateChannels(kChannels);
  gDeviceOpen = true;
  return std::unique_ptr<SdlMixerSoundBackend>(new SdlMixerSoundBackend(std::move(soundsDir)));
}

SdlMixerSoundBackend::SdlMixerSoundBackend(std::filesystem::path soundsDir)
    : soundsDir_(std::move(soundsDir)), channelVoice_(kChannels, 0) {}

SdlMixerSoundBackend::~SdlMixerSoundBackend() {
  Mix_HaltChannel(-1);
  clips_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gDeviceOpen = false;
}

Mix_Chunk* SdlMixerSoundBackend::LoadClip(const std::string& clip) {
  if (unplayable_.contains(clip)) return nullptr;
  auto unplayable = [&](const std::string& line) -> Mix_Chunk* {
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
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk)
    return unplayable("Sound clip \"" + clip + "\" could not be read from " + file.string() + ": " +
                      Mix_GetError());
  clips_[clip][100].chunk.reset(chunk);
  return chunk;
}

Mix_Chunk* SdlMixerSoundBackend::ChunkFor(const std::string& clip, float pitch) {
  auto found = clips_.find(clip);
  Mix_Chunk* base = found != clips_.end() ? found->second.at(100).chunk.get() : LoadClip(clip);
  int key = static_cast<int>(std::lround(pitch * 100.0f));
  if (!base || key == 100) return base;
  auto& variants = clips_.at(clip);
  if (auto it = variants.find(key); it != variants.end()) return it->second.chunk.get();

  // Reading the samples as if recorded at rate*pitch and converting back to the device rate
  // shortens them by the pitch factor, which raises the pitch by the same factor.
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  int sourceRate = static_cast<int>(std::lround(frequency * (key / 100.0)));
  SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), sourceRate,
                                               format, static_cast<Uint8>(channels), frequency);
  if (!stream) return base;
  Variant variant;
  bool ok = SDL_AudioStreamPut(stream, base->abuf, static_cast<int>(base->alen)) == 0 &&
            SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    variant.samples.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
    int got = SDL_AudioStreamGet(stream, variant.samples.data(),
                                 static_cast<int>(variant.samples.size()));
    ok = got > 0;
    if (ok) variant.samples.resize(static_cast<size_t>(got));
  }
  SDL_FreeAudioStream(stream);
  if (!ok) return base;
  variant.chunk.reset(
      Mix_QuickLoad_RAW(variant.samples.data(), static_cast<Uint32>(variant.samples.size())));
  if (!variant.chunk) return base;
  return variants.emplace(key, std::move(variant)).first->second.chunk.get();
}

VoiceId SdlMixerSoundBackend::Play(const SoundRequest& request) {
  // Loaded even while muted, so a missing clip is reported whether or not sound is on.
  Mix_Chunk* chunk = ChunkFor(request.clip, request.pitch);
  if (request.muted || !chunk) return 0;
  RetireFinished();
  // A channel is reused only after its voice was retired here, so an ending voice is never
  // mistaken for the one that replaced it.
  auto free = std::find(channelVoice_.begin(), channelVoice_.end(), VoiceId{0});
  if (free == channelVoice_.end()) return 0;
  int channel = static_cast<int>(free - channelVoice_.begin());
  Mix_Volume(channel, ToMixVolume(request.volume));
  if (Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) return 0;
  *free = nextVoice_++;
  return *free;
}

void SdlMixerSoundBackend::SetOutputVolume(float volume) {
  Mix_MasterVolume(ToMixVolume(volume));
}

void SdlMixerSoundBackend::RetireFinished() {
  for (int channel = 0; channel < kChannels; ++channel) {
    VoiceId& voice = channelVoice_[static_cast<size_t>(channel)];
    if (voice != 0 && !Mix_Playing(channel)) {
      finished_.push_back(voice);
      voice = 0;
    }
  }
}

std::vector<VoiceId> SdlMixerSoundBackend::TakeFinished() {
  RetireFinished();
  return std::exchange(finished_, {});
}

void SdlMixerSoundBackend::StopAll() {
  Mix_HaltChannel(-1);
  RetireFinished();
}

int SdlMixerSoundBackend::PlayingCount() const {
  int playing = 0;
  for (int channel = 0; channel < kChannels; ++channel)
    if (channelVoice_[static_cast<size_t>(channel)] != 0 && Mix_Playing(channel)) ++playing;
  return playing;
}

}  // namespace engine
