#include "flow/Hud.h"

#include <string>

#include "flow/UIManager.h"
#include "flow/UIManagerHelpers.h"
#include "motion/TweenRotate.h"
#include "motion/TweenScale.h"
#include "state/GameManager.h"

using namespace uimanager_detail;

float Hud::boosterStep(float fill, bool rising) {
  if (rising) fill = clamp01(lerp(fill, fill + 0.2f, 0.03f));
  return clamp01(lerp(fill, fill - 0.1f, 0.04f));
}

int Hud::speedBand(float f) {
  if (f < 0.2f) return 1;
  if (f > 0.2f && f < 0.4f) return 2;
  if (f > 0.4f && f < 0.6f) return 3;
  if (f > 0.6f && f < 0.8f) return 4;
  if (f > 0.8f && f < 1.0f) return 5;
  return 0;
}

void Hud::tickBooster() {
  engine::Image* booster = ui_.ScoreBooster.get();
  if (!booster) return;
  const engine::InputState& in = ui_.engine().input();
  const GamePlayManager* g = spawner();
  const bool rising = in.pointerHeld && g && g->gamestarted && ui_.StartScoreBoost;
  booster->setFillAmount(boosterStep(booster->fillAmount(), rising));
}

// The caption is a show of excitement, not a multiplier: the score itself
// is never multiplied, and the label draws a fresh factor at every redraw.
void Hud::drawScore() {
  const int factor = ui_.engine().random().range(10, 15);
  setText(ui_.ScoreLbl, std::to_string(ui_.Score * factor));
}

void Hud::followSpeed() {
  static constexpr float kSpeeds[] = {1.0f, 1.1f, 1.2f, 1.3f, 1.4f};
  const int band = speedBand(fillOf(ui_.ScoreBooster));
  if (band == 0) return;  // exactly on a bound: the previous frame's band stays
  if (GamePlayManager* g = spawner()) g->AnimatorSpeed = kSpeeds[band - 1];
  // Drawn every frame: one digit, so no number formatting.
  setText(ui_.ScoreX, std::string{'x', static_cast<char>('0' + band)});
  if (band == 2) show(ui_.Appreciation, false);
  if (band >= 3 && !showing(ui_.Appreciation)) show(ui_.Appreciation, true);
}

void Hud::followScore() {
  engine::Image* fill = ui_.ScoreFillImage.get();
  const GamePlayManager* g = spawner();
  if (!fill || !g) return;
  const int target = g->LevelRecord(GameManager::CurrentLevel()).TargetScore;
  // A record without a target has no progress to show (and no division by zero).
  const float ratio = target > 0 ? static_cast<float>(ui_.Score) / static_cast<float>(target) : 0.f;
  fill->setFillAmount(lerp(fill->fillAmount(), ratio, 0.1f));
}

void Hud::drawPowerFill() { setFill(ui_.PowerupFill, static_cast<float>(GameManager::PowerUp()) / 10.f); }

void Hud::checkPowerUp() {
  engine::Button* button = ui_.powerUPbtn.get();
  TweenScale* pulse = button ? button->getComponent<TweenScale>() : nullptr;
  TweenRotate* turn = button ? button->getComponent<TweenRotate>() : nullptr;
  const bool ready = GameManager::PowerUp() > 9;
  if (pulse) pulse->setEnabled(ready);
  if (turn) turn->setEnabled(ready);
  if (button) button->interactable = ready;
  if (ready) show(ui_.PowerupRays, false);
  drawPowerFill();
}

void Hud::activatePowerUp() {
  GamePlayManager* g = spawner();
  if (g) {
    play(g->Potion, 1);
    g->PowerUp = true;
  }
  setFill(ui_.PowerupFill, 0);
  GameManager::PowerUp(0);
  if (engine::Button* button = ui_.powerUPbtn.get()) {
    if (auto* pulse = button->getComponent<TweenScale>()) pulse->setEnabled(false);
    if (auto* turn = button->getComponent<TweenRotate>()) turn->setEnabled(false);
    // The points are spent: the button is not ready again until they pass 9,
    // or a second press would protect for nothing.
    button->interactable = false;
  }
  if (g && !g->PowerUpEffect.empty())
    if (const auto* effect = entry(g->PowerUpEffect, GameManager::CurrentPlayer(), "PowerUpEffect", ui_.engine().log()))
      show(*effect, true);
  ui_.callLater(&UIManager::CancelPowerUp, 5.f);
}

void Hud::cancelPowerUp() {
  GamePlayManager* g = spawner();
  if (!g) return;
  g->PowerUp = false;
  for (const auto& effect : g->PowerUpEffect) show(effect, false);
}

void Hud::watchVideoForPotion() {
  const engine::Ref<UIManager> self(&ui_);
  requestVideo(ui_.engine().log(), [self](bool rewarded) {
    UIManager* ui = self.get();
    if (!rewarded || !ui) return;
    GameManager::PowerUp(GameManager::PowerUp() + 5);
    setFill(ui->MainMenuFill, static_cast<float>(GameManager::PowerUp()) / 10.f);
    ui->CheckPowerUp();
    ui->UpdatePowerFill();
  });
}
