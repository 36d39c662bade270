#pragma once
// Players of different skill for the autoplay bot and the balance report:
// how fast they react and how often they slip. Every slip is drawn from the
// bot's own seeded generator, so a model and a seed play the same game again.
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay.h"

namespace app {

struct PlayerModel {
  std::string name;
  float reactionSeconds;
  float slipChance;         // a hazard overlooked entirely
  float lateReleaseChance;  // the finger lifts late for a hazard
  float earlyHoldChance;    // the finger comes down again before the hazard has passed
};

// quick, typical and slow, in that order.
const std::vector<PlayerModel>& playerModels();
// Null when no model has that name.
const PlayerModel* findPlayerModel(std::string_view name);
// The bot's settings for a model; everything else stays as `base` has it.
AutoplaySettings withModel(AutoplaySettings base, const PlayerModel& model);

}  // namespace app
