#pragma once
// The one sound player of the run: one-shots, a looping music track and the
// looping countdown tick, all silent while GameManager::Sound() is false.
// The first one created wins and survives scene loads; later copies remove
// their object.
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/reflect.h"

class SoundManager : public engine::Component {
  SB_COMPONENT(SoundManager)
 public:
  static engine::Ref<SoundManager> instance;

  engine::Ref<engine::AudioSource> efxSource;
  engine::Ref<engine::AudioSource> Music;
  const engine::AudioClip* btnSfx = nullptr;
  const engine::AudioClip* timeSfx = nullptr;
  const engine::AudioClip* ButtonClick = nullptr;
  const engine::AudioClip* BackClick = nullptr;

  void PlaySingle(const engine::AudioClip* clip, float vol);
  void PlayMusic(const engine::AudioClip* clip, float vol);
  void StopMusic();
  void PlayTimerSound();
  void StopTimerSound();
  void PlaySplash();
  void Button();
  void BackClicked();
  void playVibrate();

 protected:
  void created() override;

 private:
  // For the driver: plays a clip by its content name.
  void PlaySingleByName(const std::string& clip, float vol);
  void PlayMusicByName(const std::string& clip, float vol);
};
