#pragma once
// Static access to the device's vibrator service (engine::Vibrator), for
// timed and patterned vibration. The game's own flows use the platform's
// single default vibration (engine::App::vibrate) instead.
//
// Works on the running engine (engine::Engine::current()); without one,
// every call does nothing.
#include <cstdint>
#include <vector>

#include "engine/ref.h"

namespace engine {
class Vibrator;
}

class Vibration {
 public:
  Vibration() = delete;

  static void Vibrate();
  static void Vibrate(std::int64_t milliseconds);
  // Durations in milliseconds: wait, vibrate, wait, vibrate, ...; `repeat`
  // is the index to loop back to, or -1 for once. A pattern the service
  // cannot play is refused there with one log line.
  static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
  static bool HasVibrator();
  static void Cancel();

 private:
  // Looked up on first use and kept; the Ref turns null with its engine, and
  // the next engine's service is looked up afresh.
  static engine::Vibrator* service();
  static engine::Ref<engine::Vibrator> vibrator;
};
