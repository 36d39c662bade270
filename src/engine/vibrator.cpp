/*
 * Plays single vibrations and wait/on patterns as shakes sent to the backend. Each request is
 * written to the recorder before it touches playback; an accepted one clears the running pattern
 * first, so at most one pattern plays. A pattern's state lives in pattern_, index_ and
 * leftMilliseconds_: lateStep feeds frame time to advance, which counts entries down and lets
 * enterEntry start a shake.
 */
#include "engine/vibrator.h"

#include <memory>

#include "engine/engine.h"
#include "engine/recorder.h"

namespace engine {

Vibrator& Vibrator::of(Engine& engine) {
  if (Vibrator* v = engine.system<Vibrator>()) return *v;
  return static_cast<Vibrator&>(engine.addSystem(std::make_unique<Vibrator>(engine)));
}

std::string Vibrator::patternProblem(const std::vector<std::int64_t>& pattern, int repeat) {
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] < 0)
      return "duration " + std::to_string(pattern[i]) + " ms at index " + std::to_string(i) +
             " is negative; durations are milliseconds of 0 or more";
  // An empty pattern passes only with repeat -1, because even index 0 lies outside it.
  if (repeat != -1 && (repeat < 0 || static_cast<std::size_t>(repeat) >= pattern.size()))
    return "repeat index " + std::to_string(repeat) + " is outside the pattern of " + std::to_string(pattern.size()) +
           " duration(s); give an index into it, or -1 to play it once";
  return "";
}

void Vibrator::vibrate() {
  engine_.recorder().record(engine_.time().frameCount, "vibrator.vibrate");
  stopPattern();
  shake(kDefaultMilliseconds);
}

void Vibrator::vibrate(std::int64_t milliseconds) {
  const bool refused = milliseconds < 0;
  nlohmann::json fields = {{"milliseconds", milliseconds}};
  if (refused) fields["refused"] = true;
  engine_.recorder().record(engine_.time().frameCount, "vibrator.vibrate", std::move(fields));
  if (refused) {
    engine_.log().write("Vibrator: refused a vibration of " + std::to_string(milliseconds) +
                        " ms; the length must be 0 or more");
    return;
  }
  stopPattern();
  shake(milliseconds);
}

bool Vibrator::vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
  const std::string problem = patternProblem(pattern, repeat);
  nlohmann::json fields = {{"pattern", pattern}, {"repeat", repeat}};
  if (!problem.empty()) fields["refused"] = true;
  engine_.recorder().record(engine_.time().frameCount, "vibrator.pattern", std::move(fields));
  if (!problem.empty()) {
    // A refused pattern leaves a vibration in progress alone, as if never asked.
    engine_.log().write("Vibrator: refused a pattern: " + problem);
    return false;
  }
  stopPattern();
  if (pattern.empty()) return true;
  pattern_ = pattern;
  repeat_ = repeat;
  playing_ = true;
  index_ = 0;
  leftMilliseconds_ = static_cast<double>(pattern_[0]);
  startFrame_ = engine_.time().frameCount;
  enterEntry();
  advance(0);  // leading zero-length entries take effect at once
  return true;
}

void Vibrator::cancel() {
  engine_.recorder().record(engine_.time().frameCount, "vibrator.cancel");
  stopPattern();
}

// The scaled argument is ignored; the unscaled delta is in seconds, so 0.016 becomes 16 ms.
void Vibrator::lateStep(float) {
  // The frame a pattern starts in has not run for the pattern yet.
  if (playing_ && engine_.time().frameCount != startFrame_) advance(engine_.time().unscaledDeltaTime * 1000.0);
}

void Vibrator::advance(double elapsedMilliseconds) {
  if (!playing_) return;
  // Overshoot carries into the next entry to keep the pattern on time: with 10 ms left and a 16 ms
  // frame, the count falls to -6 and a following 50 ms entry begins with 44.
  leftMilliseconds_ -= elapsedMilliseconds;
  // Bounded: a repeating tail of zero-length entries would otherwise spin
  // here for ever. Entries shorter than a frame cannot show anyway, so a
  // backlog left by the bound is dropped rather than carried.
  for (std::size_t steps = 0; leftMilliseconds_ <= 0; ++steps) {
    // With two entries of 0 ms and repeat 0, five steps pass before this stops the loop; the next
    // frame carries on from there.
    if (steps > 2 * pattern_.size()) {
      leftMilliseconds_ = 0;
      return;
    }
    if (++index_ >= pattern_.size()) {
      if (repeat_ < 0) {
        stopPattern();
        return;
      }
      index_ = static_cast<std::size_t>(repeat_);
    }
    leftMilliseconds_ += static_cast<double>(pattern_[index_]);
    enterEntry();
  }
}

void Vibrator::stopPattern() {
  playing_ = false;
  pattern_.clear();
  repeat_ = -1;
  index_ = 0;
  leftMilliseconds_ = 0;
}

void Vibrator::enterEntry() {
  // Parity follows the index in the whole pattern, also after a jump: [0, 100, 50] with repeat 1
  // goes from the wait at 2 straight back to the 100 ms shake.
  if (index_ % 2 == 1 && pattern_[index_] > 0) shake(pattern_[index_]);
}

void Vibrator::shake(std::int64_t milliseconds) {
  engine_.backend().vibrate(static_cast<float>(static_cast<double>(milliseconds) / 1000.0));
}

}  // namespace engine
