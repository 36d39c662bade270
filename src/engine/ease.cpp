/*
 * Maps a tween's linear progress to an eased fraction and converts between curves and the names
 * content stores. evaluateEase settles both ends itself and passes curve a t strictly between 0
 * and 1, so the formulas carry no range checks of their own. The name functions use the
 * enumerator's value as an index into EnumNames<Ease>::names, so enumeration and table must keep
 * the same order.
 */
#include "engine/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;           // about 10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.f * kPi / 3.f;
constexpr float kElasticInOut = 2.f * kPi / 4.5f;

// Four parabolas that meet at height 1. As n is d squared, the first reaches 1 at t = 1/d; each
// later one is centred on its own low point and lifted. For t = 0.5 the second applies: t becomes
// about -0.045, giving 0.0156 + 0.75 = 0.7656.
float outBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float sq(float v) { return v * v; }
float cube(float v) { return v * v * v; }

float curve(Ease e, float t) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.f - sq(1.f - t);
    // The in-out curves squeeze the "in" shape into the first half and its mirror image into the
    // second, meeting at 0.5: here 0.25 gives 0.125 and 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - sq(-2.f * t + 2.f) / 2.f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.f - cube(1.f - t);
    case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - cube(-2.f * t + 2.f) / 2.f;
    case Ease::InQuart: return sq(t * t);
    case Ease::OutQuart: return 1.f - sq(sq(1.f - t));
    case Ease::InOutQuart: return t < 0.5f ? 8.f * sq(t * t) : 1.f - sq(sq(-2.f * t + 2.f)) / 2.f;
    case Ease::InQuint: return sq(t * t) * t;
    case Ease::OutQuint: return 1.f - sq(sq(1.f - t)) * (1.f - t);
    case Ease::InOutQuint: return t < 0.5f ? 16.f * sq(t * t) * t : 1.f - sq(sq(-2.f * t + 2.f)) * (-2.f * t + 2.f) / 2.f;
    case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine: return std::sin(t * kPi / 2.f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InExpo: return std::exp2(10.f * t - 10.f);
    case Ease::OutExpo: return 1.f - std::exp2(-10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.f * t - 10.f) / 2.f : (2.f - std::exp2(-20.f * t + 10.f)) / 2.f;
    // The circular curves need t within [0, 1]; beyond it the square root's argument turns
    // negative and the result is NaN.
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: return std::sqrt(1.f - sq(t - 1.f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - sq(2.f * t))) / 2.f
                      : (std::sqrt(1.f - sq(-2.f * t + 2.f)) + 1.f) / 2.f;
    // Negative until t passes kBack / (kBack + 1), about 0.63; t = 0.5 gives about -0.088. Users
    // of the result must accept fractions outside [0, 1].
    case Ease::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1.f + (kBack + 1.f) * cube(t - 1.f) + kBack * sq(t - 1.f);
    case Ease::InOutBack:
      return t < 0.5f ? sq(2.f * t) * ((kBackInOut + 1.f) * 2.f * t - kBackInOut) / 2.f
                      : (sq(2.f * t - 2.f) * ((kBackInOut + 1.f) * (2.f * t - 2.f) + kBackInOut) + 2.f) / 2.f;
    case Ease::InElastic: return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * kElastic);
    case Ease::OutElastic: return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * kElastic) + 1.f;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::exp2(20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * kElasticInOut)) / 2.f
                      : (std::exp2(-20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * kElasticInOut)) / 2.f + 1.f;
    case Ease::InBounce: return 1.f - outBounce(1.f - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1.f - outBounce(1.f - 2.f * t)) / 2.f : (1.f + outBounce(2.f * t - 1.f)) / 2.f;
  }
  return t;  // a value outside the enumeration eases linearly
}

}  // namespace

// The lower test is a negated comparison so that NaN also yields 0.
float evaluateEase(Ease ease, float t) {
  // The curves' formulas miss their ends by a rounding error (expo never quite
  // reaches 0 or 1); a finished tween must sit exactly on its target.
  if (!(t > 0.f)) return 0.f;
  if (t >= 1.f) return 1.f;
  return curve(ease, t);
}

std::optional<Ease> easeByName(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i)
    if (name == EnumNames<Ease>::names[i]) return static_cast<Ease>(i);
  return std::nullopt;
}

// An out-of-range value never indexes the table; its name matches the linear curve it gets.
const char* easeName(Ease ease) {
  const int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? EnumNames<Ease>::names[i] : "linear";
}

}  // namespace engine
