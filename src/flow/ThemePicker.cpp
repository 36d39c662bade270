#include "flow/ThemePicker.h"

#include "flow/UIManager.h"
#include "flow/UIManagerHelpers.h"
#include "state/GameManager.h"

using namespace uimanager_detail;

bool ThemePicker::unlocked() const {
  if (ui_.CurrentSelectedTheme == 0) return true;
  return prefs().getInt("Theme" + std::to_string(ui_.CurrentSelectedTheme), 0) == 1;
}

void ThemePicker::setUnlocked(bool owned) {
  prefs().setInt("Theme" + std::to_string(ui_.CurrentSelectedTheme), owned ? 1 : 0);
}

// Theme 0 is always owned: it is picked outright. The others go through the
// lock test of pick().
void ThemePicker::tapped(int index) {
  play(ui_.ButtonClick, 1);
  engine::Log& log = ui_.engine().log();
  if (index == 0) {
    ui_.CurrentSelectedTheme = 0;
    picked_ = true;
  } else {
    pick(index);
  }
  if (const std::string* n = entry(ui_.ThemeName, index, "ThemeName", log)) setText(ui_.ThemeNameText, *n);
  if (const auto* img = entry(ui_.themeSprites, index, "ThemeImage", log)) setSprite(ui_.themeBackdrop, *img, false);
  if (index != 0) log.debug(std::to_string(ui_.CurrentSelectedTheme));
}

// The lock test reads the pick already made, not `index`: a locked pick
// keeps selling itself until it is bought or theme 0 is tapped.
void ThemePicker::pick(int index) {
  if (unlocked()) {
    ui_.CurrentSelectedTheme = index;
    picked_ = true;
    return;
  }
  if (const GamePlayManager* g = spawner()) play(g->popSound, 1);
  show(ui_.ThemePopup, true);
  if (engine::Button* b = ui_.ThemeBuyButton.get()) b->interactable = true;
}

void ThemePicker::buy() {
  const int* price = entry(ui_.ThemePrices, ui_.CurrentSelectedTheme, "ThemePrices", ui_.engine().log());
  if (!price) return;
  if (GameManager::TotalCoins() < *price) {
    ui_.engine().log().debug("not EnoughCoins");
    showAfresh(ui_.ShortOfCoinsNotice);  // a second refused tap starts the fade again
    return;
  }
  play(ui_.UnlockItem, 1);
  GameManager::TotalCoins(GameManager::TotalCoins() - *price);
  if (UIManager* live = UIManager::Instance.get()) live->UpdateCoins();
  GameManager::CurrentTheme(ui_.CurrentSelectedTheme);
  setUnlocked(true);
  if (engine::Button* b = ui_.ThemeBuy.get()) b->interactable = false;
  show(ui_.ThemePopup, false);
  ui_.UpdateCoins();
  showAfresh(ui_.ThemeCelebration);
}

void ThemePicker::markSelected(SceneObject* button) {
  SceneObject* marker = ui_.Selected.get();
  if (!button || !marker || !unlocked()) return;
  ui_.engine().world().reparent(*marker, button, true);
  marker->transform().setLocalPosition({0, 0, 0});
}

void ThemePicker::markSelectedByName(const std::string& buttonName) {
  SceneObject* button = nullptr;
  const engine::Scene* mine = ui_.object().scene();
  ui_.engine().world().forEachObject([&](SceneObject& o) {
    if (o.scene() == mine && o.name() == buttonName) button = &o;
    return button == nullptr;
  });
  if (!button) {
    ui_.engine().log().write("UIManager.SetSelected: no object named \"" + buttonName + "\"");
    return;
  }
  markSelected(button);
}

void ThemePicker::apply() {
  for (const auto& theme : ui_.Themes) show(theme, false);
  // Without a pick in this scene the panel's value is only its authored start
  // (theme 0): leaving the shop must not swap the stored theme for it.
  const int pick = picked_ && unlocked() ? ui_.CurrentSelectedTheme : GameManager::CurrentTheme();
  if (const auto* theme = entry(ui_.Themes, pick, "Themes", ui_.engine().log())) show(*theme, true);
}
