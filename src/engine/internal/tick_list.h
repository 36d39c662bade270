#pragma once
// The components of the classes that tick, in creation order, with a bit
// per entry for "live" (enabled on an active object), so a frame visits the
// live ones only: a pool of thousands of idle copies costs a word per 64.
#include <bit>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class TickList {
 public:
  // The slot the component keeps for setLive().
  std::uint32_t add(Component* c) {
    const auto slot = static_cast<std::uint32_t>(list_.size());
    list_.push_back(c);
    if (live_.size() * 64 < list_.size()) live_.push_back(0);
    return slot;
  }
  void setLive(std::uint32_t slot, bool live) {
    const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
    if (live)
      live_[slot / 64] |= bit;
    else
      live_[slot / 64] &= ~bit;
  }
  std::vector<Component*>& entries() { return list_; }

  // Visits, in slot order, the entries live when their turn comes among
  // those present at the start: a visit may switch later entries on or off,
  // or add entries, which wait for the next pass.
  template <class Visit>
  void forEachLive(Visit&& visit) {
    const std::size_t n = list_.size();
    for (std::size_t w = 0; w * 64 < n; ++w) {
      std::uint64_t word = live_[w];
      while (word) {
        const int bit = std::countr_zero(word);
        const std::size_t i = w * 64 + static_cast<std::size_t>(bit);
        if (i >= n) break;
        if (Component* c = list_[i]) visit(*c);
        word = bit == 63 ? 0 : live_[w] & (~std::uint64_t{0} << (bit + 1));
      }
    }
  }

  // Drops the null entries; `reslot` gives each survivor its new slot and
  // says whether it is live.
  template <class Reslot>
  void compact(Reslot&& reslot) {
    std::size_t kept = 0;
    for (Component* c : list_)
      if (c) list_[kept++] = c;
    list_.resize(kept);
    live_.assign((kept + 63) / 64, 0);
    for (std::size_t i = 0; i < kept; ++i)
      if (reslot(*list_[i], static_cast<std::uint32_t>(i))) setLive(static_cast<std::uint32_t>(i), true);
  }

 private:
  std::vector<Component*> list_;
  std::vector<std::uint64_t> live_;
};

}  // namespace engine
