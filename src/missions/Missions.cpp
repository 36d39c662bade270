/*
 * Binds the shared tracker to CurrentMission as index and CurrentLevel as bar counter, with no
 * counter reset, so the level carries over from one mission to the next.
 */
#include "missions/Missions.h"

#include <string>

#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "state/GameManager.h"

void Missions::describe(engine::TypeBuilder<Missions>& t) {
  t.field("_missions_1", &Missions::_missions_1).inherit<MissionTracker>();
}
SB_REGISTER_COMPONENT(Missions)

int Missions::storedIndex() const { return GameManager::CurrentMission(); }
void Missions::storeIndex(int index) { GameManager::CurrentMission(index); }
int Missions::barCounter() const { return GameManager::CurrentLevel(); }

void Missions::startUp() {
  engine().log().debug(std::to_string(GameManager::CurrentMission()));
  assignAndCheck();
}
