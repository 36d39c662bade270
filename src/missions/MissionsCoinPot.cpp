/*
 * Binds the shared tracker to CurrentMission2 as index and to CoinPot as a counter that returns to
 * zero at completion and at claim.
 */
#include "missions/MissionsCoinPot.h"

#include <string>

#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "state/GameManager.h"

void MissionsCoinPot::describe(engine::TypeBuilder<MissionsCoinPot>& t) {
  t.field("_missions_1", &MissionsCoinPot::_missions_1).inherit<MissionTracker>();
}
SB_REGISTER_COMPONENT(MissionsCoinPot)

int MissionsCoinPot::storedIndex() const { return GameManager::CurrentMission2(); }
void MissionsCoinPot::storeIndex(int index) { GameManager::CurrentMission2(index); }
int MissionsCoinPot::barCounter() const { return GameManager::CoinPot(); }
void MissionsCoinPot::resetCounter() { GameManager::CoinPot(0); }

void MissionsCoinPot::startUp() {
  engine().log().debug(std::to_string(GameManager::CurrentMission2()));
  // The record's CurrentAmount is only in memory, so it is loaded from the counter before
  // assignAndCheck compares it with the goal.
  if (AllMissions* m = record(GameManager::CurrentMission2())) m->missionGoal.CurrentAmount = GameManager::CoinPot();
  assignAndCheck();
}
