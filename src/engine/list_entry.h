#pragma once
// Authored lists are read by indices from the store or from a parallel list;
// a missing entry is named in the log ("Shop.Prices: no entry 7 (it holds 4)")
// and answered with null instead of being read past the end.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace engine {

template <class T>
const T* listEntry(const std::vector<T>& list, int index, std::string_view owner, std::string_view listName, Log& log) {
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return &list[static_cast<std::size_t>(index)];
  log.write(std::string(owner) + "." + std::string(listName) + ": no entry " + std::to_string(index) + " (it holds " +
            std::to_string(list.size()) + ")");
  return nullptr;
}

}  // namespace engine
