#pragma once
// The goal of one mission record: what it counts and how much completes it.
// `CurrentAmount` is progress as last computed, in memory only.
#include "engine/reflect_table.h"
#include "missions/Missiontype.h"

struct MissionGoal {
  Missiontype missionType = Missiontype::Coins;
  int RequiredAmount = 0;
  int CurrentAmount = 0;

  static void describe(engine::RecordBuilder<MissionGoal>& r) {
    r.field("missionType", &MissionGoal::missionType)
        .field("RequiredAmount", &MissionGoal::RequiredAmount)
        .field("CurrentAmount", &MissionGoal::CurrentAmount);
  }
};
