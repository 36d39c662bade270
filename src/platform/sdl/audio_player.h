#pragma once
// Plays clips through SDL_mixer: clips are synthesised on first use, sources
// keep one channel each (looping ones repeat their clip), one-shots take any
// free channel and overlap, and the global pause holds every channel,
// including ones started while paused. Without an audio device every call
// is accepted and nothing sounds.
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {
class AudioClip;
}

namespace platform {

class AudioPlayer {
 public:
  // Opens the default device (in the background: the first call waits for
  // it); `report` hears one line about a missing device.
  explicit AudioPlayer(std::function<void(const std::string&)> report);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  bool hasDevice();
  void playOneShot(const engine::AudioClip& clip, float volume);
  void sourcePlay(std::uint64_t source, const engine::AudioClip& clip, float volume, bool loop);
  void sourceStop(std::uint64_t source);
  void sourceVolume(std::uint64_t source, float volume);
  void setPaused(bool paused);
  void setReporter(std::function<void(const std::string&)> report) { report_ = std::move(report); }

 private:
  struct Sound {
    std::vector<std::int16_t> samples;  // interleaved stereo at the device rate
    Mix_Chunk* chunk = nullptr;
  };
  void ready();  // waits for the device to open, once
  Mix_Chunk* chunkFor(const engine::AudioClip& clip);
  int start(Mix_Chunk* chunk, float volume, bool loop, std::uint64_t owner);
  int channelOf(std::uint64_t source) const;

  std::function<void(const std::string&)> report_;
  std::future<std::string> opening_;  // the open's error, empty when it opened
  bool open_ = false;
  bool paused_ = false;
  int rate_ = 44100;
  std::map<const engine::AudioClip*, std::unique_ptr<Sound>> sounds_;
  std::vector<std::uint64_t> owners_;  // per channel: the source playing there, 0 for a one-shot
};

}  // namespace platform
