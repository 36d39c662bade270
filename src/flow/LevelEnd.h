#pragma once
// The level-end section of UIManager: the run's outcome, the completion
// sequence and its pages, the double reward and the puzzle's controls.
#include <vector>

#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class SceneObject;
}
class UIManager;

class LevelEnd {
 public:
  // How the current run has ended so far; a granted continue opens it again.
  enum class Outcome { Open, Failed, Completed };

  explicit LevelEnd(UIManager& ui) : ui_(ui) {}

  Outcome outcome() const { return outcome_; }
  void setOutcome(Outcome outcome) { outcome_ = outcome; }
  // Records the run's first outcome and drops the delayed calls that would
  // report the other one; false when an outcome was decided already.
  bool decide(Outcome outcome);
  // Drops the belt items' delayed failure reports (a bought continue).
  void forgetFailureReports();

  void levelCompleted();
  void postLevelCompleted();
  void checkUnlock();
  void doubleReward();
  void claimPuzzleRewards();
  void closePuzzle();
  // The level end's bonus and announcement pages, shown one at a time.
  void openWaitingPage();

 private:
  bool pageShowing() const;
  void openPage(const engine::Ref<engine::SceneObject>& page);
  // Bronze count 0 and a new set of bronze prizes, in one commit.
  void restartBronze();
  // The Price of the level this scene completed (the stored one before that).
  int completedPrice() const;
  engine::Routine completionSequence();
  engine::Routine countUpReward();
  void playCountTick(int shown, int total) const;

  UIManager& ui_;
  // Index of the level this scene completed, kept before the stored index
  // advances so the count-up and the double reward pay that level's Price;
  // -1 until a completion.
  int completedLevel_ = -1;
  Outcome outcome_ = Outcome::Open;
  std::vector<engine::Ref<engine::SceneObject>> waitingPages_;
  bool doubled_ = false;  // the double reward of this completion was paid
};
