#pragma once
// The coin-pot mission tracker: goals counted in smashed coin pots
// (GameManager::CoinPot, restarted from 0 for every mission), or in completed
// levels for level goals.
#include <vector>

#include "missions/MissionTracker.h"

class MissionsCoinPot : public MissionTracker {
  SB_COMPONENT(MissionsCoinPot)
 public:
  std::vector<AllMissions> _missions_1;

  std::vector<AllMissions>& missionList() override { return _missions_1; }
  int storedIndex() const override;
  void storeIndex(int index) override;
  const char* claimKey() const override { return "MissionClaim2"; }

 protected:
  void startUp() override;
  int barCounter() const override;
  void resetCounter() override;
};
