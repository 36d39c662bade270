#pragma once
// The fruit kind a fruit mission counts; the value order is a file format
// (Apple 0 ... Coconut 5) and matches the belt items' tags "Apple", "Potato",
// "Orange", "Eggplant", "Squash", "Coconut".
#include <cstdint>

#include "engine/reflect.h"

enum class TypeFruit : std::int32_t { Apple = 0, Potato = 1, Orange = 2, Eggplant = 3, Squash = 4, Coconut = 5 };

template <>
struct engine::EnumNames<TypeFruit> {
  static constexpr const char* names[] = {"Apple", "Potato", "Orange", "Eggplant", "Squash", "Coconut"};
};
