/*
 * Moves the scene from menu to play, opens and closes the menu's pages, and keeps the coin label
 * and link notice current. Most methods act at once on UIManager's objects; the two follow methods
 * instead compare a running value with the last one seen, so they rely on being called repeatedly.
 */
#include "flow/MenuFlow.h"

#include <string>

#include "engine/app.h"
#include "flow/UIManager.h"
#include "flow/UIManagerHelpers.h"
#include "gameplay/BeltAnim.h"
#include "services/sdk/ServiceSettings.h"
#include "state/GameManager.h"

using namespace uimanager_detail;

void MenuFlow::startGame() {
  stopMusic();
  GamePlayManager* g = spawner();
  if (SoundManager* s = sound()) s->PlayMusic(g ? g->IngameMusic : nullptr, 1);
  if (SceneObject* belt = ui_.BeltAnim.get())
    if (auto* scroller = belt->getComponent<BeltAnim>()) scroller->setEnabled(true);
  show(ui_.IngameUI, true);
  show(ui_.Menu, false);
  show(ui_.coinPanel, false);
  // With no spawner the pages above still switch, but gamestarted is not set and IntialiseObj does
  // not run.
  if (g) {
    g->gamestarted = true;
    g->IntialiseObj();
  }
}

void MenuFlow::retry() {
  stopMusic();
  ui_.engine().loadScene(1);
}

void MenuFlow::openShop() {
  if (SoundManager* s = sound()) s->PlaySingle(s->ButtonClick, 1);
  show(ui_.pageShop, true);
}

void MenuFlow::openMissions() {
  if (const GamePlayManager* g = spawner()) play(g->popSound, 1);
  show(ui_.PageMissions, true);
}

void MenuFlow::openSettings() {
  if (const GamePlayManager* g = spawner()) play(g->popSound, 1);
  show(ui_.PageSetting, true);
}

void MenuFlow::closeSettings() {
  if (SoundManager* s = sound()) s->PlaySingle(s->BackClick, 1);
  show(ui_.PageSetting, false);
}

void MenuFlow::closeMissions() {
  if (SoundManager* s = sound()) s->PlaySingle(s->BackClick, 1);
  show(ui_.PageMissions, false);
}

// The accept control hides the panel itself; this only records the consent.
void MenuFlow::acceptTerms() { prefs().setInt("Terms", 1); }

void MenuFlow::rate() {
  engine::Engine& e = ui_.engine();
  e.app().openURL("market://details?id=" + ServiceSettings::of(e).packageName);
}

void MenuFlow::drawCoins() {
  // Keeps the same value the label gets, so followCoins compares with what was drawn; the initial
  // -1 differs from a balance of 0, which therefore still gets drawn.
  drawnCoins_ = GameManager::TotalCoins();
  setText(ui_.TotalCoins, std::to_string(drawnCoins_));
}

// Payouts come from many places (rewards, videos, the bronze page); the
// label follows the wallet instead of each of them redrawing it.
void MenuFlow::followCoins() {
  if (GameManager::TotalCoins() != drawnCoins_) drawCoins();
}

void MenuFlow::followLinks() {
  const std::uint64_t failures = ui_.engine().app().linkFailures();
  // Compares totals without resetting them: a rise from 2 to 4 between calls shows the notice
  // once, then 4 is remembered.
  if (failures == noticedLinkFailures_) return;
  noticedLinkFailures_ = failures;
  showAfresh(ui_.LinkNotice);
}
