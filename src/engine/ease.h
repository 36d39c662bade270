#pragma once
// Ease curves for tweens: the classic Penner family. Each maps a tween's
// progress t in [0, 1] to an eased fraction that starts at exactly 0 and ends
// at exactly 1 (back and elastic overshoot in between). Content names them
// "linear", "easeInQuad", "easeOutExpo", "easeInOutBounce" and so on.
#include <optional>
#include <string_view>

#include "engine/reflect.h"

namespace engine {

// In name order; the names are a file format (scenes store them).
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

template <>
struct EnumNames<Ease> {
  static constexpr const char* names[] = {
      "linear",
      "easeInQuad",    "easeOutQuad",    "easeInOutQuad",
      "easeInCubic",   "easeOutCubic",   "easeInOutCubic",
      "easeInQuart",   "easeOutQuart",   "easeInOutQuart",
      "easeInQuint",   "easeOutQuint",   "easeInOutQuint",
      "easeInSine",    "easeOutSine",    "easeInOutSine",
      "easeInExpo",    "easeOutExpo",    "easeInOutExpo",
      "easeInCirc",    "easeOutCirc",    "easeInOutCirc",
      "easeInBack",    "easeOutBack",    "easeInOutBack",
      "easeInElastic", "easeOutElastic", "easeInOutElastic",
      "easeInBounce",  "easeOutBounce",  "easeInOutBounce",
  };
};

inline constexpr int kEaseCount = static_cast<int>(std::size(EnumNames<Ease>::names));

// The eased fraction; t is clamped to [0, 1], so 0 and 1 map exactly to 0 and 1.
float evaluateEase(Ease ease, float t);
// "easeOutExpo" -> Ease::OutExpo; nothing for an unknown name (exact, case-sensitive).
std::optional<Ease> easeByName(std::string_view name);
const char* easeName(Ease ease);

}  // namespace engine
