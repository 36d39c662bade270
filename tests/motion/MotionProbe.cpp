/*
 * Stamps each mark with the game time, so tests can check when authored actions fired.
 */
#include "motion/MotionProbe.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"

void MotionProbe::describe(engine::TypeBuilder<MotionProbe>& t) { t.method("Mark", &MotionProbe::Mark); }
SB_REGISTER_COMPONENT(MotionProbe)

void MotionProbe::Mark(std::string tag) { marks.emplace_back(std::move(tag), engine().time().time); }

// Times keep their arrival order; an unknown tag gives an empty list.
std::vector<double> MotionProbe::timesOf(const std::string& tag) const {
  std::vector<double> out;
  for (const auto& [t, at] : marks)
    if (t == tag) out.push_back(at);
  return out;
}
