/*
 * Binds the shared tracker to CurrentMission3 and to the counter of one fruit kind, countedFruit.
 * Creation publishes the component both as Instance and as FruitMission::Live, so callers that
 * know only the FruitMission interface can reach askedFruit. Progress enters through assigned(),
 * which copies the counter into the record while AssignMission runs, before CheckIfDone compares
 * it.
 */
#include "missions/MissionsFruits.h"

#include <string>

#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "state/GameManager.h"

engine::Ref<MissionsFruits> MissionsFruits::Instance;

// countedFruit is registered under the name "TP"; renaming the member does not change that name.
void MissionsFruits::describe(engine::TypeBuilder<MissionsFruits>& t) {
  t.field("_missions_2", &MissionsFruits::_missions_2)
      .inherit<MissionTracker>()
      .field("TP", &MissionsFruits::countedFruit)
      .staticField("Instance", &MissionsFruits::Instance);
}
SB_REGISTER_COMPONENT(MissionsFruits)

void MissionsFruits::created() {
  Instance.reset(this);
  FruitMission::Live.reset(this);
}

std::optional<TypeFruit> MissionsFruits::askedFruit(int index) const {
  // Index 3 in a list of 3, as after the last claim, fails this test: a line is logged and no
  // fruit is returned.
  if (index >= 0 && static_cast<std::size_t>(index) < _missions_2.size())
    return _missions_2[static_cast<std::size_t>(index)].type;
  engine().log().write("BeltObject: the fruit tracker has no mission at index " + std::to_string(index) + " (it has " +
                       std::to_string(_missions_2.size()) + "); fruit is not counted");
  return std::nullopt;
}

void MissionsFruits::startUp() { assignAndCheck(); }

const AllMissions* MissionsFruits::CurrentRecord() const { return record(GameManager::CurrentMission3()); }

int MissionsFruits::storedIndex() const { return GameManager::CurrentMission3(); }
void MissionsFruits::storeIndex(int index) { GameManager::CurrentMission3(index); }

int MissionsFruits::FruitCount(TypeFruit kind) {
  switch (kind) {
    case TypeFruit::Apple: return GameManager::Apple();
    case TypeFruit::Potato: return GameManager::Potato();
    case TypeFruit::Orange: return GameManager::Orange();
    case TypeFruit::Eggplant: return GameManager::EggPlant();
    case TypeFruit::Squash: return GameManager::Sqaush();
    case TypeFruit::Coconut: return GameManager::Coconut();
  }
  // Reached only by a value outside the six kinds, which counts as 0; SetFruitCount ignores such a
  // value.
  return 0;
}

void MissionsFruits::SetFruitCount(TypeFruit kind, int value) {
  switch (kind) {
    case TypeFruit::Apple: return GameManager::Apple(value);
    case TypeFruit::Potato: return GameManager::Potato(value);
    case TypeFruit::Orange: return GameManager::Orange(value);
    case TypeFruit::Eggplant: return GameManager::EggPlant(value);
    case TypeFruit::Squash: return GameManager::Sqaush(value);
    case TypeFruit::Coconut: return GameManager::Coconut(value);
  }
}
