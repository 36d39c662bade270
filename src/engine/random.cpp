#include "engine/random.h"

#include <algorithm>

namespace engine {

int Random::range(int a, int b) {
  if (a >= b) return a;
  if (scriptedAt_ < scripted_.size()) return std::clamp(scripted_[scriptedAt_++], a, b - 1);
  // Unsigned arithmetic on the 64-bit draw keeps the result identical across
  // standard libraries (the distributions are not specified bit for bit).
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(a + static_cast<std::int64_t>(gen_() % span));
}

float Random::range(float a, float b) {
  const double unit = static_cast<double>(gen_() >> 11) / static_cast<double>((1ull << 53) - 1);  // [0, 1]
  return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
}

}  // namespace engine
