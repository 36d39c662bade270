#pragma once
// One mission record of a tracker's list: the text shown, the coin reward,
// the goal and (in the fruit tracker's list) the fruit kind it counts.
#include <string>

#include "engine/reflect.h"
#include "engine/reflect_table.h"
#include "gameplay/TypeFruit.h"
#include "missions/MissionGoal.h"

struct AllMissions {
  std::string MissionToShow;
  int Price = 0;
  MissionGoal missionGoal;
  TypeFruit type = TypeFruit::Apple;

  static void describe(engine::RecordBuilder<AllMissions>& r) {
    r.field("MissionToShow", &AllMissions::MissionToShow)
        .field("Price", &AllMissions::Price)
        .field("missionGoal", &AllMissions::missionGoal)
        .field("type", &AllMissions::type);
  }
};
