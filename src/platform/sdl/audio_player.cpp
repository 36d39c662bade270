#include "platform/sdl/audio_player.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "platform/sdl/clip_synth.h"
#include "platform/sdl/helper_threads.h"

namespace platform {
namespace {
// A clip at full volume peaks here, not at full scale: music, a smash, coins
// and a jingle together must still leave the mix unclipped (measured with
// SDL's disk driver over a level at x5, docs/look.md).
constexpr float kClipPeak = 13000.f;
constexpr int kChannels = 32;  // music, the countdown tick and plenty of overlapping one-shots

#ifndef __EMSCRIPTEN__  // the browser's sound has no ALSA behind it
void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA writes eight lines of its own to stderr for one
// failed open. SDL's error says the same in one, and that one is reported;
// ALSA's library messages are silenced where SDL has loaded it.
void quietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto* set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&ignoreAlsa);
  dlclose(alsa);  // drops only the reference this call added
}
#else
void quietAlsa() {}
#endif
}  // namespace

AudioPlayer::AudioPlayer(std::function<void(const std::string&)> report) : report_(std::move(report)) {
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (report_) report_(std::string("no audio (") + SDL_GetError() + "); playing silently");
    return;
  }
  // Opening the device can take a tenth of a second (a sound server that
  // does not answer, a card that is not there), so it runs beside the
  // window's own start; nothing else touches the mixer until it is done.
  // No format changes allowed: SDL converts for the device, so the samples
  // we synthesise always match what the mixer expects.
  opening_ = std::async(kHelperThreads ? std::launch::async : std::launch::deferred, [] {
    return Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0 ? std::string()
                                                                              : std::string(Mix_GetError());
  });
}

void AudioPlayer::ready() {
  if (!opening_.valid()) return;
  const std::string error = opening_.get();
  if (!error.empty()) {
    if (report_) report_("no audio device (" + error + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  owners_.assign(kChannels, 0);
}

bool AudioPlayer::hasDevice() {
  ready();
  return open_;
}

AudioPlayer::~AudioPlayer() {
  ready();
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [clip, sound] : sounds_)
    if (sound->chunk) Mix_FreeChunk(sound->chunk);
  sounds_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioPlayer::chunkFor(const engine::AudioClip& clip) {
  auto it = sounds_.find(&clip);
  if (it != sounds_.end()) return it->second->chunk;
  auto sound = std::make_unique<Sound>();
  const std::vector<float> mono = synthesizeClip(clip.definition(), clip.name(), rate_);
  sound->samples.resize(mono.size() * 2);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const auto s = static_cast<std::int16_t>(std::lround(std::clamp(mono[i], -1.f, 1.f) * kClipPeak));
    sound->samples[2 * i] = sound->samples[2 * i + 1] = s;
  }
  if (!sound->samples.empty())
    // The chunk points into our buffer, which lives as long as the chunk.
    sound->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->samples.data()),
                                     static_cast<Uint32>(sound->samples.size() * sizeof(std::int16_t)));
  Mix_Chunk* chunk = sound->chunk;
  sounds_[&clip] = std::move(sound);
  return chunk;
}

int AudioPlayer::start(Mix_Chunk* chunk, float volume, bool loop, std::uint64_t owner) {
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(owners_.size())) return -1;  // every channel busy: drop it
  owners_[static_cast<std::size_t>(channel)] = owner;
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
  if (paused_) Mix_Pause(channel);
  return channel;
}

int AudioPlayer::channelOf(std::uint64_t source) const {
  for (std::size_t c = 0; c < owners_.size(); ++c)
    // A finished channel may since carry another sound; only a live one with our mark counts.
    if (owners_[c] == source && Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
  return -1;
}

void AudioPlayer::playOneShot(const engine::AudioClip& clip, float volume) {
  ready();
  if (!open_) return;
  if (Mix_Chunk* chunk = chunkFor(clip)) start(chunk, volume, false, 0);
}

void AudioPlayer::sourcePlay(std::uint64_t source, const engine::AudioClip& clip, float volume, bool loop) {
  ready();
  if (!open_) return;
  sourceStop(source);
  if (Mix_Chunk* chunk = chunkFor(clip)) start(chunk, volume, loop, source);
}

void AudioPlayer::sourceStop(std::uint64_t source) {
  ready();
  if (!open_) return;
  if (const int c = channelOf(source); c >= 0) {
    Mix_HaltChannel(c);
    owners_[static_cast<std::size_t>(c)] = 0;
  }
}

void AudioPlayer::sourceVolume(std::uint64_t source, float volume) {
  ready();
  if (!open_) return;
  if (const int c = channelOf(source); c >= 0)
    Mix_Volume(c, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void AudioPlayer::setPaused(bool paused) {
  ready();
  paused_ = paused;
  if (!open_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace platform
