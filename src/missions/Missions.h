#pragma once
// The level mission tracker: goals counted in completed levels (its records
// are level goals, which read GameManager::CurrentLevel). Its claim plays the
// menu's confetti.
#include <vector>

#include "missions/MissionTracker.h"

class Missions : public MissionTracker {
  SB_COMPONENT(Missions)
 public:
  std::vector<AllMissions> _missions_1;

  std::vector<AllMissions>& missionList() override { return _missions_1; }
  int storedIndex() const override;
  void storeIndex(int index) override;
  const char* claimKey() const override { return "MissionClaim"; }

 protected:
  void startUp() override;
  int barCounter() const override;
  bool playsConfetti() const override { return true; }
};
