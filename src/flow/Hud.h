#pragma once
// The heads-up display section of UIManager: score, speed booster and the
// power-up.
#include "engine/routine.h"

class UIManager;

class Hud {
 public:
  explicit Hud(UIManager& ui) : ui_(ui) {}

  // The booster's fill this frame.
  void tickBooster();
  void drawScore();
  void followSpeed();
  void followScore();
  void drawPowerFill();
  void checkPowerUp();
  void activatePowerUp();
  void cancelPowerUp();
  void watchVideoForPotion();

  static float boosterStep(float fill, bool rising);
  static int speedBand(float fill);

 private:
  UIManager& ui_;
};
