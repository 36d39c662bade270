#pragma once
// The one seedable generator behind every random draw of the game.
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // [a, b) with b excluded; a when a >= b.
  int range(int a, int b);
  // [a, b] with both ends included.
  float range(float a, float b);
  float value() { return range(0.f, 1.f); }  // [0, 1]

  // Tests may script the integer draws; each scripted value is returned as is
  // (clamped into the range) before the generator is used again.
  void scriptInts(std::vector<int> values) { scripted_ = std::move(values), scriptedAt_ = 0; }

 private:
  std::mt19937_64 gen_;
  std::vector<int> scripted_;
  std::size_t scriptedAt_ = 0;
};

}  // namespace engine
