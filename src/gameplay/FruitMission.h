#pragma once
// The fruit the running fruit mission counts, as the belt items ask it (the
// missions' fruit tracker implements it), so play code needs no mission header.
#include <optional>

#include "engine/ref.h"
#include "gameplay/TypeFruit.h"

class FruitMission {
 public:
  // The live tracker; the last created wins, null without one (fruit is then
  // not counted).
  static inline engine::Ref<FruitMission> Live;

  virtual ~FruitMission() = default;

  // The fruit mission `index` asks for; none, with one log line, when the
  // tracker has no such mission.
  virtual std::optional<TypeFruit> askedFruit(int index) const = 0;
};
