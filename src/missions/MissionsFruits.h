#pragma once
// The fruit mission tracker: goals counted in smashed items of one kind,
// `TP` (countedFruit). The belt items ask it which fruit the current mission
// counts (CurrentRecord); every record's `type` must equal `TP`, since the
// belt raises the counter of the record's kind and the tracker reads TP's.
#include <optional>
#include <vector>

#include "engine/ref.h"
#include "engine/reflect.h"
#include "gameplay/FruitMission.h"
#include "gameplay/TypeFruit.h"
#include "missions/MissionTracker.h"

class MissionsFruits : public MissionTracker, public FruitMission {
  SB_COMPONENT(MissionsFruits)
 public:
  // The live fruit tracker; set at creation, the last created wins.
  static engine::Ref<MissionsFruits> Instance;

  std::vector<AllMissions> _missions_2;
  TypeFruit countedFruit = TypeFruit::Apple;

  // The record at GameManager::CurrentMission3, or null once the list is
  // finished (then a smashed fruit counts for no mission).
  const AllMissions* CurrentRecord() const;

  std::optional<TypeFruit> askedFruit(int index) const override;

  std::vector<AllMissions>& missionList() override { return _missions_2; }
  int storedIndex() const override;
  void storeIndex(int index) override;
  const char* claimKey() const override { return "MissionClaim3"; }

  // The persistent counter of a fruit kind (GameManager::Apple ... Coconut).
  static int FruitCount(TypeFruit kind);
  static void SetFruitCount(TypeFruit kind, int value);

 protected:
  void created() override;
  void startUp() override;
  int barCounter() const override { return FruitCount(countedFruit); }
  void resetCounter() override { SetFruitCount(countedFruit, 0); }
  bool logsProgress() const override { return false; }
  void assigned(AllMissions& m) override { m.missionGoal.CurrentAmount = FruitCount(countedFruit); }
};
