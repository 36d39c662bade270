/*
 * Turns play, stop and pause requests into a recorder entry followed by a backend call. A source
 * is known to the backend by the uid of its object, so Play, Stop and disabled() all name the same
 * sound. The component hooks drive it too: enabled() may start a source through Play, and
 * disabled() silences one that is still marked as playing.
 */
#include "engine/audio.h"

#include "engine/engine.h"
#include "engine/recorder.h"
#include "engine/reflect_table.h"

namespace engine {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("role", &AudioSource::role)
      .method("Play", &AudioSource::Play)
      .method("Stop", &AudioSource::Stop);
}
SB_REGISTER_COMPONENT(AudioSource)

void AudioSource::Play() {
  Engine& e = engine();
  const std::string kind = role == "music" ? "music.play" : "source.play";
  e.recorder().record(e.time().frameCount, kind,
                      {{"object", object().name()}, {"clip", clip ? clip->name() : ""}, {"volume", volume}, {"loop", loop}});
  // A Play without a clip is still recorded, with an empty clip name, but it does not mark the
  // source as playing.
  playing_ = clip != nullptr;
  if (clip) e.backend().sourcePlay(object().uid(), *clip, volume, loop);
}

void AudioSource::Stop() {
  Engine& e = engine();
  e.recorder().record(e.time().frameCount, role == "music" ? "music.stop" : "source.stop", {{"object", object().name()}});
  playing_ = false;
  e.backend().sourceStop(object().uid());
}

void AudioSource::enabled() {
  if (playOnAwake && clip) Play();
}

void AudioSource::disabled() {
  // Unlike Stop, this writes no record, and a source that is not playing makes no backend call.
  if (playing_) {
    playing_ = false;
    engine().backend().sourceStop(object().uid());
  }
}

void Audio::playOneShot(const AudioClip& clip, const Vec3& position, float volume) {
  // One-shots come with every smash: build their record only when it is kept.
  if (engine_.recorder().isKeeping())
    engine_.recorder().record(engine_.time().frameCount, "oneshot",
                              {{"clip", clip.name()}, {"volume", volume}, {"position", {position.x, position.y, position.z}}});
  engine_.backend().playOneShot(clip, position, volume);
}

bool Audio::usesPositions() const { return engine_.recorder().isKeeping() || engine_.backend().placesSounds(); }

void Audio::setPaused(bool paused) {
  // Recorded on every call, even when the state does not change.
  engine_.recorder().record(engine_.time().frameCount, "audio.pause", {{"paused", paused}});
  paused_ = paused;
  engine_.backend().setAudioPaused(paused);
}

}  // namespace engine
