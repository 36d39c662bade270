#pragma once
// The card puzzle's countdown bar (15 s of frame time from the panel's first
// activation), its time-up popup, its skip and its claim. The claim pays 30
// coins once (its control locks, and later calls pay nothing) and reloads the
// menu 1.5 s later.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui.h"

class Countdown : public engine::Component {
  SB_COMPONENT(Countdown)
 public:
  static constexpr float kDurationSeconds = 15;
  static constexpr int kClaimCoins = 30;

  engine::Ref<engine::Image> countdownImage;
  engine::Ref<engine::SceneObject> Popup;  // time-up popup
  engine::Ref<engine::Label> TotalCoinsText;
  engine::Ref<engine::SceneObject> ClimButton;  // the claim control
  std::vector<engine::Ref<engine::SceneObject>> AllCoins;
  engine::Ref<engine::SceneObject> Target;

  engine::Routine CountdownTimer();
  // Time up: the popup shows while cards remain.
  void SkipPuzzle();
  void SkipButton();
  void ClaimButton();
  void InvokeScene();
  void MoveCoins(int amount, engine::Vec3 pos);
  void InvokeCoinOff();

 protected:
  void started() override;

 private:
  bool claimed_ = false;  // a second press in the 1.5 s before the reload pays nothing
};
