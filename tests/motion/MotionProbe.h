#pragma once
// A test component that authored event actions can call: it records each
// mark with the game time it arrived at.
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"

class MotionProbe : public engine::Component {
  SB_COMPONENT(MotionProbe)
 public:
  std::vector<std::pair<std::string, double>> marks;
  void Mark(std::string tag);
  // Game times of every mark with this tag.
  std::vector<double> timesOf(const std::string& tag) const;
};
