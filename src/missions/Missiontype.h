#pragma once
// What a mission goal counts. Only Clevels changes behaviour (the level and
// coin-pot trackers then read the level index); the others label the goal.
// Stored as 32-bit integers in the mission records; authored by name.
#include <cstdint>

#include "engine/reflect.h"

enum class Missiontype : std::int32_t { Coins = 0, Hpot = 1, Cpot = 2, Clevels = 3 };

template <>
struct engine::EnumNames<Missiontype> {
  static constexpr const char* names[] = {"Coins", "Hpot", "Cpot", "Clevels"};
};
