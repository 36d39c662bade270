#pragma once
// Audio: one-shots at a position, sources with clip/volume/loop, and one
// global pause that silences everything and outlives scene loads. Every call
// is recorded ("oneshot", "source.play"/"music.play", "source.stop"/
// "music.stop", "audio.pause") before the backend plays it.
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace engine {

class AudioClip;
class Engine;

class AudioSource : public Component {
  SB_COMPONENT(AudioSource)
 public:
  const AudioClip* clip = nullptr;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  // "music" makes its calls read as music.play / music.stop.
  std::string role;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }

 protected:
  void enabled() override;
  void disabled() override;

 private:
  bool playing_ = false;
};

class Audio {
 public:
  explicit Audio(Engine& engine) : engine_(engine) {}
  void playOneShot(const AudioClip& clip, const Vec3& position, float volume);
  // Whether a one-shot's position goes anywhere (the backend or the kept
  // record); when not, a caller need not work out where the sound is.
  bool usesPositions() const;
  void setPaused(bool paused);
  bool paused() const { return paused_; }

 private:
  Engine& engine_;
  bool paused_ = false;
};

}  // namespace engine
