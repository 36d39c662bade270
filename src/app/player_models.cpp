#include "app/player_models.h"

namespace app {

// Reaction times of people tapping at a moving target; the slower the
// player, the more often a hazard goes unnoticed or the timing slips.
const std::vector<PlayerModel>& playerModels() {
  static const std::vector<PlayerModel> models{
      {"quick", 0.15f, 0.01f, 0.03f, 0.03f},
      {"typical", 0.25f, 0.02f, 0.05f, 0.05f},
      {"slow", 0.35f, 0.03f, 0.08f, 0.08f},
  };
  return models;
}

const PlayerModel* findPlayerModel(std::string_view name) {
  for (const PlayerModel& m : playerModels())
    if (m.name == name) return &m;
  return nullptr;
}

AutoplaySettings withModel(AutoplaySettings s, const PlayerModel& m) {
  s.reactionSeconds = m.reactionSeconds;
  s.slipChance = m.slipChance;
  s.lateReleaseChance = m.lateReleaseChance;
  s.earlyHoldChance = m.earlyHoldChance;
  return s;
}

}  // namespace app
