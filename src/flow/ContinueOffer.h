#pragma once
// The failure section of UIManager: the continue offer's countdown, the
// video that buys play back, and the game-over page.
#include "engine/routine.h"

class UIManager;

class ContinueOffer {
 public:
  explicit ContinueOffer(UIManager& ui) : ui_(ui) {}

  void levelFailed();
  void cancel();
  void noThanks();
  void showGameOver();
  void watchVideo();

  static int countdownDigit(float t);

 private:
  engine::Routine countdown();
  UIManager& ui_;
};
