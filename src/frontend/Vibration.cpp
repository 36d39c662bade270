/*
 * Passes static vibration calls to the running engine's vibrator through one cached reference.
 * Each forwarding call goes through service(), which may return null, so callers need no check of
 * their own.
 */
#include "frontend/Vibration.h"

#include "engine/engine.h"
#include "engine/vibrator.h"

engine::Ref<engine::Vibrator> Vibration::vibrator;

engine::Vibrator* Vibration::service() {
  // Tested on every call, so a service missing earlier is found once an engine runs.
  if (!vibrator)
    if (engine::Engine* e = engine::Engine::current()) vibrator.reset(&engine::Vibrator::of(*e));
  return vibrator.get();
}

void Vibration::Vibrate() {
  if (engine::Vibrator* v = service()) v->vibrate();
}

void Vibration::Vibrate(std::int64_t milliseconds) {
  if (engine::Vibrator* v = service()) v->vibrate(milliseconds);
}

void Vibration::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
  if (engine::Vibrator* v = service()) v->vibrate(pattern, repeat);
}

bool Vibration::HasVibrator() { return true; }

void Vibration::Cancel() {
  if (engine::Vibrator* v = service()) v->cancel();
}
