#pragma once
// What a level's belt items tell the screen that shows the level (the play
// scene's UIManager implements it): play code reaches the screen through
// this, never through the flow's own headers.
#include "engine/ref.h"

class PlayScreen {
 public:
  // The live screen; the last created wins, null without one.
  static inline engine::Ref<PlayScreen> Live;

  virtual ~PlayScreen() = default;

  virtual int score() const = 0;
  // One more item smashed, shown at once.
  virtual void addPoint() = 0;
  // The first smash arms the speed booster.
  virtual void armScoreBoost() = 0;
  // The booster's band, 1 to 5, or 0 when the fill is full (see
  // UIManager::SpeedBand); 1 without a booster.
  virtual int boosterBand() const = 0;
  // A coin pot filled the power-up.
  virtual void powerUpChanged() = 0;
  virtual void levelFailed() = 0;
  virtual void levelCompleted() = 0;
  // The crate broke: the unlock popup follows.
  virtual void crateBroken() = 0;
  virtual bool showsUnlockPopup() const = 0;
  virtual bool showsLevelFail() const = 0;
};
