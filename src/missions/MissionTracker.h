#pragma once
// What the three mission trackers share: the panel (text, reward, progress
// bar, claim control), the claim, and the two-key record of a completed
// mission that waits for its claim. Each tracker names its list, its stored
// index, its counters and its claim key.
//
// A completed mission's reward must survive reloads and restarts: completion
// stores the next index and raises the tracker's claim key in one store
// transaction, and the claim pays, resets and clears the key in another, so
// a kill at any moment neither loses the reward nor pays it twice. The key
// reads 1 while the record just before the stored index awaits its claim.
//
// Every read of the list goes through record(): at or past the end (after
// the last record was claimed) the panel shows `FinishedText`, no reward and
// no claim control, and the stored index never passes the list's length.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "missions/AllMissions.h"

class MissionTracker : public engine::Component {
  SB_COMPONENT(MissionTracker)
 public:
  engine::Ref<engine::Label> MissionText;
  engine::Ref<engine::Image> FillImages;         // progress bar, fill 0..1
  engine::Ref<engine::SceneObject> Claimbutton;  // holds the button that calls Oncomplete
  engine::Ref<engine::SceneObject> OncompleteOff;  // shown while in progress, hidden while claimable
  engine::Ref<engine::Label> PriceText;
  std::string FinishedText;  // shown once every record of the list has been claimed

  // Shows the mission at the stored index (or the finished look).
  void AssignMission();
  // Evaluates the mission at the stored index; a met goal becomes a waiting
  // claim. Does nothing while a claim waits, so a second completion can never
  // replace an unpaid one.
  void CheckIfDone();
  // The claim control's press: pays the waiting claim once.
  void Oncomplete();

  // The record at `index` of the list, or null outside it.
  const AllMissions* record(int index) const;
  AllMissions* record(int index);
  // True while a completed record waits for its claim (the claim key holds 1).
  bool isClaimWaiting() const;

  virtual std::vector<AllMissions>& missionList() = 0;
  virtual int storedIndex() const = 0;
  virtual void storeIndex(int index) = 0;
  // "MissionClaim", "MissionClaim2" or "MissionClaim3".
  virtual const char* claimKey() const = 0;

 protected:
  void started() override;

  // Per tracker.
  virtual void startUp() = 0;
  virtual int barCounter() const = 0;
  // The coin-pot and fruit trackers reset their counter at completion and claim.
  virtual void resetCounter() {}
  // The level and coin-pot trackers log progress and read the level index for level goals.
  virtual bool logsProgress() const { return true; }
  virtual bool playsConfetti() const { return false; }
  virtual void assigned(AllMissions&) {}

  // Start-up's common ending: a waiting claim is shown and CheckIfDone is
  // skipped; otherwise AssignMission then CheckIfDone.
  void assignAndCheck();

 private:
  // The progress bar for a goal still in progress: the bar counter over its
  // required amount.
  void drawBar(const MissionGoal& goal);
  void showRecord(const AllMissions& m);
  void showFinished();
  void showClaimable(bool claimable);
  void setMissionDone(bool done);
};
