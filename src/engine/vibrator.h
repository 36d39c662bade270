#pragma once
// The device's vibrator service: timed vibrations and patterns. One per
// engine, made on first use. Every call is recorded ("vibrator.vibrate",
// "vibrator.pattern", "vibrator.cancel") before anything is played, refused
// calls included (they carry "refused": true). The desktop plays a vibration
// as a camera shake of the same length through Backend::vibrate(seconds).
//
// A pattern is a list of durations in milliseconds that alternate between
// waiting and vibrating, starting with a wait: [wait, on, wait, on, ...].
// `repeat` is the index the pattern jumps back to after its last entry, or
// -1 to play it once. Patterns run on the unscaled clock, so a paused game
// (time scale 0) does not freeze a vibration in progress.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/frame_system.h"
#include "engine/ref.h"

namespace engine {

class Engine;

class Vibrator : public FrameSystem, public Lifetime {
 public:
  // Length of the argument-less vibration.
  static constexpr std::int64_t kDefaultMilliseconds = 250;

  explicit Vibrator(Engine& engine) : engine_(engine) {}

  // The engine's vibrator, added to its frame systems on first use.
  static Vibrator& of(Engine& engine);

  // Each of these replaces whatever vibration or pattern is in progress.
  void vibrate();
  // A negative length is refused with one log line.
  void vibrate(std::int64_t milliseconds);
  // False (and one log line, nothing played) when the pattern cannot be
  // played: a negative duration, or a repeat index outside the pattern other
  // than -1. An accepted empty pattern plays nothing.
  bool vibrate(const std::vector<std::int64_t>& pattern, int repeat);
  // Stops a pattern: nothing more starts. A shake already showing runs out
  // (the backend offers no way to cut one short).
  void cancel();

  bool hasVibrator() const { return true; }
  bool isPlayingPattern() const { return playing_; }

  // Why a pattern cannot be played, or "" when it can.
  static std::string patternProblem(const std::vector<std::int64_t>& pattern, int repeat);

  void lateStep(float scaledSeconds) override;

 private:
  void advance(double elapsedMilliseconds);
  void stopPattern();
  // Enters entry `index_`: an odd entry (a vibrating one) starts a shake.
  void enterEntry();
  void shake(std::int64_t milliseconds);

  Engine& engine_;
  std::vector<std::int64_t> pattern_;
  int repeat_ = -1;
  bool playing_ = false;
  std::size_t index_ = 0;
  double leftMilliseconds_ = 0;  // of the current entry
  std::int64_t startFrame_ = -1;
};

}  // namespace engine
