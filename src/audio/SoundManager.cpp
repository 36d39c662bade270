/*
 * Plays sounds along two paths: one-shots go to the engine's audio by way of PlaySingle, while
 * music and the timer tick loop on an AudioSource each. The sound switch is read when a sound is
 * started and not by the stop methods, so a loop can still be ended after the switch goes off.
 */
#include "audio/SoundManager.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "engine/render.h"
#include "state/GameManager.h"

engine::Ref<SoundManager> SoundManager::instance;

// The registered names PlaySingle and PlayMusic lead to the variants that take a clip's content
// name and look up the pointer that C++ callers pass.
void SoundManager::describe(engine::TypeBuilder<SoundManager>& t) {
  t.field("efxSource", &SoundManager::efxSource)
      .field("Music", &SoundManager::Music)
      .field("btnSfx", &SoundManager::btnSfx)
      .field("timeSfx", &SoundManager::timeSfx)
      .field("ButtonClick", &SoundManager::ButtonClick)
      .field("BackClick", &SoundManager::BackClick)
      .method("StopMusic", &SoundManager::StopMusic)
      .method("PlayTimerSound", &SoundManager::PlayTimerSound)
      .method("StopTimerSound", &SoundManager::StopTimerSound)
      .method("PlaySplash", &SoundManager::PlaySplash)
      .method("Button", &SoundManager::Button)
      .method("BackClicked", &SoundManager::BackClicked)
      .method("playVibrate", &SoundManager::playVibrate)
      .method("PlaySingle", &SoundManager::PlaySingleByName)
      .method("PlayMusic", &SoundManager::PlayMusicByName);
}
SB_REGISTER_COMPONENT(SoundManager)

void SoundManager::created() {
  if (!instance) {
    instance.reset(this);
    engine().world().keepAcrossLoads(object());
  } else if (instance.get() != this) {
    // The whole object goes, not just this component.
    engine().world().destroy(object());
  }
}

void SoundManager::PlaySingle(const engine::AudioClip* clip, float vol) {
  if (!GameManager::Sound() || !clip) return;
  // Stays at its default when the audio does not use positions or there is no main camera;
  // otherwise the sound is placed at the camera.
  engine::Vec3 at;
  // Finding the camera walks the scene, and every smash plays a sound.
  engine::Audio& audio = engine().audio();
  if (audio.usesPositions())
    if (engine::Camera* cam = engine::Camera::main(engine().world())) at = cam->transform().position();
  audio.playOneShot(*clip, at, vol);
}

// With sound off this returns before touching the source, so the requested clip is not remembered
// for later.
void SoundManager::PlayMusic(const engine::AudioClip* clip, float vol) {
  if (!GameManager::Sound()) return;
  engine::AudioSource* music = Music.get();
  if (!music) return;
  music->clip = clip;
  music->volume = vol;
  music->loop = true;
  music->Play();
}

void SoundManager::StopMusic() {
  if (engine::AudioSource* music = Music.get()) {
    music->Stop();
    music->clip = nullptr;
  }
}

void SoundManager::PlayTimerSound() {
  if (!GameManager::Sound()) return;
  engine::AudioSource* efx = efxSource.get();
  if (!efx) return;
  // The volume is left as the source has it, unlike in PlayMusic.
  efx->clip = timeSfx;
  efx->loop = true;
  efx->Play();
}

void SoundManager::StopTimerSound() {
  if (engine::AudioSource* efx = efxSource.get()) {
    efx->Stop();
    efx->clip = nullptr;
  }
}

void SoundManager::PlaySplash() { PlaySingle(btnSfx, 1.0f); }
void SoundManager::Button() { PlaySingle(ButtonClick, 1.0f); }
void SoundManager::BackClicked() { PlaySingle(BackClick, 1.0f); }
void SoundManager::playVibrate() { engine().app().vibrate(); }

void SoundManager::PlaySingleByName(const std::string& clip, float vol) {
  PlaySingle(engine().assets().get<engine::AudioClip>(clip), vol);
}

void SoundManager::PlayMusicByName(const std::string& clip, float vol) {
  PlayMusic(engine().assets().get<engine::AudioClip>(clip), vol);
}
