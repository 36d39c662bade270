#pragma once
// Small helpers shared by the UIManager source files: null-safe widget
// writes, the sound player and spawner look-ups, and guarded list access.
#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/list_entry.h"
#include "gameplay/GamePlayManager.h"
#include "services/AdInitializer.h"
#include "state/GameManager.h"

namespace uimanager_detail {

using engine::SceneObject;

inline void show(const engine::Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->setActive(on);
}
// Hidden first, so what it starts when shown (a pop-in, a fade) runs again.
inline void showAfresh(const engine::Ref<SceneObject>& object) {
  show(object, false);
  show(object, true);
}
inline bool showing(const engine::Ref<SceneObject>& object) {
  const SceneObject* o = object.get();
  return o && o->activeSelf();
}
inline void setText(const engine::Ref<engine::Label>& label, std::string text) {
  if (engine::Label* l = label.get()) l->text = std::move(text);
}
inline void setFill(const engine::Ref<engine::Image>& image, float amount) {
  if (engine::Image* i = image.get()) i->setFillAmount(amount);
}
inline float fillOf(const engine::Ref<engine::Image>& image) {
  const engine::Image* i = image.get();
  return i ? i->fillAmount() : 0.f;
}
inline void setSprite(const engine::Ref<engine::Image>& image, const engine::Sprite* sprite, bool nativeSize) {
  engine::Image* i = image.get();
  if (!i) return;
  i->sprite = sprite;
  if (nativeSize) i->SetNativeSize();
}

inline SoundManager* sound() { return SoundManager::instance.get(); }
inline GamePlayManager* spawner() { return GamePlayManager::Instance.get(); }

// One-shots go through the sound player, which stays silent when sound is off.
inline void play(const engine::AudioClip* clip, float volume) {
  if (SoundManager* s = sound()) s->PlaySingle(clip, volume);
}
inline void stopMusic() {
  if (SoundManager* s = sound()) s->StopMusic();
}
inline void stopTimerSound() {
  if (SoundManager* s = sound()) s->StopTimerSound();
}
inline void setHit(bool on) {
  if (GamePlayManager* g = spawner())
    if (engine::Animator* a = g->PlayerAnim.get()) a->SetBool("Hit", on);
}
inline void setGameStarted(bool on) {
  if (GamePlayManager* g = spawner()) g->gamestarted = on;
}

inline engine::Prefs& prefs() { return engine::Engine::current()->prefs(); }

template <class T>
const T* entry(const std::vector<T>& list, int index, const char* listName, engine::Log& log) {
  return engine::listEntry(list, index, "UIManager", listName, log);
}

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

inline void requestVideo(engine::Log& log, RewardVideoCallback callback) {
  if (AdInitializer* ads = AdInitializer::instance.get()) {
    ads->ShowRewardedVideo(std::move(callback));
    return;
  }
  log.write("UIManager: no AdInitializer to show a rewarded video");
}

// Stored values as far as the game can show them: a level number (index + 1)
// that fits an int, and a bronze count of 0 to 3, whatever the store holds.
constexpr int kLastLevelIndex = std::numeric_limits<int>::max() - 1;
inline int storedLevel() { return std::clamp(GameManager::CurrentLevel(), 0, kLastLevelIndex); }
inline int storedBronze() { return std::clamp(GameManager::Bronze(), 0, 3); }

// Pays into the wallet; a balance at the top of the range stays there.
inline void addCoins(int amount) {
  const long long sum = static_cast<long long>(GameManager::TotalCoins()) + amount;
  GameManager::TotalCoins(static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max())));
}

}  // namespace uimanager_detail
