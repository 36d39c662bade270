#include "flow/UIManager.h"

#include <cmath>
#include <string>

#include "engine/reflect_table.h"
#include "flow/UIManagerHelpers.h"
#include "motion/TweenRotate.h"
#include "motion/TweenScale.h"
#include "services/ServiceSettings.h"
#include "shop/Shop.h"
#include "state/GameManager.h"

// Sections: reflection · helpers · start-up and frame tick · menu flow ·
// score, speed and power-up · themes. Level completion, failure and the
// puzzle controls are in UIManagerLevelEnd.cpp.

engine::Ref<UIManager> UIManager::Instance;

void UIManager::describe(engine::TypeBuilder<UIManager>& t) {
  t.field("Menu", &UIManager::Menu)
      .field("pageShop", &UIManager::pageShop)
      .field("PageMissions", &UIManager::PageMissions)
      .field("PageSetting", &UIManager::PageSetting)
      .field("Terms", &UIManager::Terms)
      .field("coinPanel", &UIManager::coinPanel)
      .field("IngameUI", &UIManager::IngameUI)
      .field("BeltAnim", &UIManager::BeltAnim)
      .field("LevelText", &UIManager::LevelText)
      .field("LevelText_2", &UIManager::LevelText_2)
      .field("TotalCoins", &UIManager::TotalCoins)
      .field("shop", &UIManager::shop)
      .field("Score", &UIManager::Score)
      .field("StartScoreBoost", &UIManager::StartScoreBoost)
      .field("ScoreBooster", &UIManager::ScoreBooster)
      .field("ScoreX", &UIManager::ScoreX)
      .field("ScoreFillImage", &UIManager::ScoreFillImage)
      .field("ScoreLbl", &UIManager::ScoreLbl)
      .field("Appreciation", &UIManager::Appreciation)
      .field("PowerupFill", &UIManager::PowerupFill)
      .field("MainMenuFill", &UIManager::MainMenuFill)
      .field("powerUPbtn", &UIManager::powerUPbtn)
      .field("PowerupRays", &UIManager::PowerupRays)
      .field("displayScore", &UIManager::displayScore)
      .field("scoreUI", &UIManager::scoreUI)
      .field("DoubleReward", &UIManager::DoubleReward)
      .field("CurrentLevel", &UIManager::CurrentLevel)
      .field("LCtitle", &UIManager::LCtitle)
      .field("LevelCompletePage", &UIManager::LevelCompletePage)
      .field("LCPanel", &UIManager::LCPanel)
      .field("LC", &UIManager::showcaseSetPiece)
      .field("Coins", &UIManager::Coins)
      .field("BGprelevel", &UIManager::BGprelevel)
      .field("BGpostLevel", &UIManager::BGpostLevel)
      .field("FadeImage", &UIManager::FadeImage)
      .field("Camera", &UIManager::Camera)
      .field("LCtarget", &UIManager::LCtarget)
      .field("Confetti", &UIManager::Confetti)
      .field("star", &UIManager::star)
      .field("Bronze", &UIManager::Bronze)
      .field("PuzzleGame", &UIManager::PuzzleGame)
      .field("CharacterPopup", &UIManager::CharacterPopup)
      .field("UnlockedPopupPage", &UIManager::UnlockedPopupPage)
      .field("UnlockedImage", &UIManager::UnlockedImage)
      .field("LevelFailPage", &UIManager::LevelFailPage)
      .field("LFComplete", &UIManager::LFComplete)
      .field("LFcharacters", &UIManager::LFcharacters)
      .field("PreLevelFail", &UIManager::PreLevelFail)
      .field("continueText", &UIManager::continueText)
      .field("adTimerImage", &UIManager::adTimerImage)
      .field("NothanksBtn", &UIManager::NothanksBtn)
      .field("isMissionDone", &UIManager::isMissionDone)
      .field("Themes", &UIManager::Themes)
      .field("CurrentSelectedTheme", &UIManager::CurrentSelectedTheme)
      .field("ThemeName", &UIManager::ThemeName)
      .field("ThemeNameText", &UIManager::ThemeNameText)
      .field("ThemeImage", &UIManager::themeSprites)
      .field("Themeimage", &UIManager::themeBackdrop)
      .field("ThemePrices", &UIManager::ThemePrices)
      .field("ThemePopup", &UIManager::ThemePopup)
      .field("ShortOfCoinsNotice", &UIManager::ShortOfCoinsNotice)
      .field("ThemeBuy", &UIManager::ThemeBuy)
      .field("ThemeBuyButton", &UIManager::ThemeBuyButton)
      .field("Selected", &UIManager::Selected)
      .field("ButtonClick", &UIManager::ButtonClick)
      .field("UnlockItem", &UIManager::UnlockItem)
      .field("CoinsAnim", &UIManager::CoinsAnim)
      .field("LevelFail", &UIManager::LevelFail)
      .property("ThemeUnlocked", static_cast<bool (UIManager::*)() const>(&UIManager::ThemeUnlocked),
                static_cast<void (UIManager::*)(bool)>(&UIManager::ThemeUnlocked))
      .staticField("Instance", &UIManager::Instance)
      .method("OnButtonClick", &UIManager::OnButtonClick)
      .method("StartGame", &UIManager::StartGame)
      .method("Retry", &UIManager::Retry)
      .method("OpenShop", &UIManager::OpenShop)
      .method("Missions", &UIManager::Missions)
      .method("Settings", &UIManager::Settings)
      .method("CloseSettings", &UIManager::CloseSettings)
      .method("CloseMissions", &UIManager::CloseMissions)
      .method("TermsOk", &UIManager::TermsOk)
      .method("Rate", &UIManager::Rate)
      .method("UpdateCoins", &UIManager::UpdateCoins)
      .method("UpdateScoreLbl", &UIManager::UpdateScoreLbl)
      .method("CalculateSpeed", &UIManager::CalculateSpeed)
      .method("CalculateScore", &UIManager::CalculateScore)
      .method("UpdatePowerFill", &UIManager::UpdatePowerFill)
      .method("CheckPowerUp", &UIManager::CheckPowerUp)
      .method("ActivatePowerUp", &UIManager::ActivatePowerUp)
      .method("CancelPowerUp", &UIManager::CancelPowerUp)
      .method("WatchVideoToIncreasePotion", &UIManager::WatchVideoToIncreasePotion)
      .method("twoXRewards", &UIManager::twoXRewards)
      .method("LevelCompleted", &UIManager::LevelCompleted)
      .method("LevelFailed", &UIManager::LevelFailed)
      .method("InvokeUnlock", &UIManager::InvokeUnlock)
      .method("CheckUnlock", &UIManager::CheckUnlock)
      .method("PostLevelCompleted", &UIManager::PostLevelCompleted)
      .method("showGameOverPopup", &UIManager::showGameOverPopup)
      .method("CancleAdsShow", &UIManager::CancleAdsShow)
      .method("OnShowAds", &UIManager::OnShowAds)
      .method("Nothanks", &UIManager::Nothanks)
      .method("ShowNoThanks", &UIManager::ShowNoThanks)
      .method("ClaimPuzzleRewards", &UIManager::ClaimPuzzleRewards)
      .method("ClosePuzzle", &UIManager::ClosePuzzle)
      .method("Theme", &UIManager::Theme)
      .method("ThemeBuyBtn", &UIManager::ThemeBuyBtn)
      .method("SetSelected", &UIManager::SetSelectedByName)
      .method("ChangeTheme", &UIManager::ChangeTheme);
}
SB_REGISTER_COMPONENT(UIManager)

using namespace uimanager_detail;

float UIManager::BoosterStep(float fill, bool rising) {
  if (rising) fill = clamp01(lerp(fill, fill + 0.2f, 0.03f));
  return clamp01(lerp(fill, fill - 0.1f, 0.04f));
}

int UIManager::SpeedBand(float f) {
  if (f < 0.2f) return 1;
  if (f > 0.2f && f < 0.4f) return 2;
  if (f > 0.4f && f < 0.6f) return 3;
  if (f > 0.6f && f < 0.8f) return 4;
  if (f > 0.8f && f < 1.0f) return 5;
  return 0;
}

int UIManager::CountdownDigit(float t) {
  const float x = t * 10.f;
  const float low = std::floor(x);
  const float rest = x - low;
  if (rest > 0.5f) return static_cast<int>(low) + 1;
  if (rest < 0.5f) return static_cast<int>(low);
  const int l = static_cast<int>(low);
  return l % 2 == 0 ? l : l + 1;
}

int UIManager::PriceOf(int levelIndex) const {
  const GamePlayManager* g = spawner();
  return g ? g->LevelRecord(levelIndex).Price : 0;
}

SceneObject* UIManager::shopPlayer(int index) const {
  const Shop* s = shop.get();
  if (!s) return nullptr;
  const engine::Ref<SceneObject>* model = entry(s->Players, index, "shop.Players", engine().log());
  return model ? model->get() : nullptr;
}

// ---------------------------------------------------------------- start-up and frame tick

void UIManager::created() { Instance.reset(this); }

void UIManager::started() {
  show(Terms, !prefs().hasKey("Terms"));
  show(PageMissions, isMissionDone);
  if (const auto* theme = entry(Themes, GameManager::CurrentTheme(), "Themes", engine().log())) show(*theme, true);
  if (engine::Image* lf = LFComplete.get()) lf->object().setActive(false);
  show(LCPanel, false);

  StartScoreBoost = false;
  setFill(ScoreBooster, 0);
  Score = 0;

  CurrentLevel = storedLevel() + 1;
  setText(LevelText, "Level " + std::to_string(CurrentLevel));
  setText(LevelText_2, std::to_string(CurrentLevel));
  setGameStarted(false);
  setText(LCtitle, "Level " + std::to_string(CurrentLevel));

  if (prefs().getInt("Bolo", 0) == 1) {
    if (Shop* s = Shop::instance.get()) s->ShowShop();
    prefs().setInt("Bolo", 0);
  }

  UpdateScoreLbl();
  UpdateCoins();
  UpdatePowerFill();
  CheckPowerUp();
  displayScore = 0;
  setFill(MainMenuFill, static_cast<float>(GameManager::PowerUp()) / 10.f);
  show(NothanksBtn, true);
}

void UIManager::tick() {
  const engine::InputState& in = engine().input();
  if (in.pointerReleasedThisFrame) show(Appreciation, false);

  if (engine::Image* booster = ScoreBooster.get()) {
    const GamePlayManager* g = spawner();
    const bool rising = in.pointerHeld && g && g->gamestarted && StartScoreBoost;
    booster->setFillAmount(BoosterStep(booster->fillAmount(), rising));
  }
  CalculateSpeed();
  CalculateScore();
  openWaitingPage();
  redrawCoins();
}

// ---------------------------------------------------------------- menu flow

void UIManager::OnButtonClick(const std::string& name) {
  const auto click = [this] { play(ButtonClick, 1); };
  if (name == "Start") {
    StartGame();
  } else if (name == "Retry") {
    click(), Retry();
  } else if (name == "Shop") {
    click(), OpenShop();
  } else if (name == "Missions") {
    click(), Missions();
  } else if (name == "Settings") {
    click(), Settings();
  } else if (name == "CloseS") {
    click(), CloseSettings();
  } else if (name == "CloseM") {
    click(), CloseMissions();
  } else if (name == "Rate") {
    Rate();
  } else if (name == "Bolo") {
    prefs().setInt("Bolo", 1);
    engine().loadScene(1);
  } else if (name == "Theme0") {
    click();
    CurrentSelectedTheme = 0;
    themePicked_ = true;
    if (const std::string* n = entry(ThemeName, 0, "ThemeName", engine().log())) setText(ThemeNameText, *n);
    if (const auto* img = entry(themeSprites, 0, "ThemeImage", engine().log())) setSprite(themeBackdrop, *img, false);
  } else if (name == "Theme1" || name == "Theme2" || name == "Theme3") {
    click();
    const int n = name.back() - '0';
    Theme(n);
    if (const std::string* s = entry(ThemeName, n, "ThemeName", engine().log())) setText(ThemeNameText, *s);
    if (const auto* img = entry(themeSprites, n, "ThemeImage", engine().log())) setSprite(themeBackdrop, *img, false);
    engine().log().debug(std::to_string(CurrentSelectedTheme));
  } else if (name == "ThemeBuy") {
    click(), ThemeBuyBtn(0);
  }
}

void UIManager::StartGame() {
  stopMusic();
  GamePlayManager* g = spawner();
  if (SoundManager* s = sound()) s->PlayMusic(g ? g->IngameMusic : nullptr, 1);
  // The belt's scroller is another subsystem's class: switched by its type name.
  if (SceneObject* belt = BeltAnim.get())
    if (engine::Component* scroller = belt->getComponentByType("BeltAnim")) scroller->setEnabled(true);
  show(IngameUI, true);
  show(Menu, false);
  show(coinPanel, false);
  if (g) {
    g->gamestarted = true;
    g->IntialiseObj();
  }
}

void UIManager::Retry() {
  stopMusic();
  engine().loadScene(1);
}

void UIManager::OpenShop() {
  if (SoundManager* s = sound()) s->PlaySingle(s->ButtonClick, 1);
  show(pageShop, true);
}

void UIManager::Missions() {
  if (const GamePlayManager* g = spawner()) play(g->popSound, 1);
  show(PageMissions, true);
}

void UIManager::Settings() {
  if (const GamePlayManager* g = spawner()) play(g->popSound, 1);
  show(PageSetting, true);
}

void UIManager::CloseSettings() {
  if (SoundManager* s = sound()) s->PlaySingle(s->BackClick, 1);
  show(PageSetting, false);
}

void UIManager::CloseMissions() {
  if (SoundManager* s = sound()) s->PlaySingle(s->BackClick, 1);
  show(PageMissions, false);
}

// The accept control hides the panel itself; this only records the consent.
void UIManager::TermsOk() { prefs().setInt("Terms", 1); }

void UIManager::Rate() { engine().app().openURL("market://details?id=" + ServiceSettings::of(engine()).packageName); }

void UIManager::UpdateCoins() {
  drawnCoins_ = GameManager::TotalCoins();
  setText(TotalCoins, std::to_string(drawnCoins_));
}

// Payouts come from many places (rewards, videos, the bronze page); the
// label follows the wallet instead of each of them redrawing it.
void UIManager::redrawCoins() {
  if (GameManager::TotalCoins() != drawnCoins_) UpdateCoins();
}

// ---------------------------------------------------------------- score, speed and power-up

// The caption is a show of excitement, not a multiplier: the score itself
// is never multiplied, and the label draws a fresh factor at every redraw.
void UIManager::UpdateScoreLbl() {
  const int factor = engine().random().range(10, 15);
  setText(ScoreLbl, std::to_string(Score * factor));
}

void UIManager::CalculateSpeed() {
  static constexpr float kSpeeds[] = {1.0f, 1.1f, 1.2f, 1.3f, 1.4f};
  const int band = SpeedBand(fillOf(ScoreBooster));
  if (band == 0) return;  // exactly on a bound: the previous frame's band stays
  if (GamePlayManager* g = spawner()) g->AnimatorSpeed = kSpeeds[band - 1];
  setText(ScoreX, "x" + std::to_string(band));
  if (band == 2) show(Appreciation, false);
  if (band >= 3 && !showing(Appreciation)) show(Appreciation, true);
}

void UIManager::CalculateScore() {
  engine::Image* fill = ScoreFillImage.get();
  const GamePlayManager* g = spawner();
  if (!fill || !g) return;
  const int target = g->LevelRecord(GameManager::CurrentLevel()).TargetScore;
  // A record without a target has no progress to show (and no division by zero).
  const float ratio = target > 0 ? static_cast<float>(Score) / static_cast<float>(target) : 0.f;
  fill->setFillAmount(lerp(fill->fillAmount(), ratio, 0.1f));
}

void UIManager::UpdatePowerFill() { setFill(PowerupFill, static_cast<float>(GameManager::PowerUp()) / 10.f); }

void UIManager::CheckPowerUp() {
  engine::Button* button = powerUPbtn.get();
  TweenScale* pulse = button ? button->getComponent<TweenScale>() : nullptr;
  TweenRotate* turn = button ? button->getComponent<TweenRotate>() : nullptr;
  const bool ready = GameManager::PowerUp() > 9;
  if (pulse) pulse->setEnabled(ready);
  if (turn) turn->setEnabled(ready);
  if (button) button->interactable = ready;
  if (ready) show(PowerupRays, false);
  UpdatePowerFill();
}

void UIManager::ActivatePowerUp() {
  GamePlayManager* g = spawner();
  if (g) {
    play(g->Potion, 1);
    g->PowerUp = true;
  }
  setFill(PowerupFill, 0);
  GameManager::PowerUp(0);
  if (engine::Button* button = powerUPbtn.get()) {
    if (auto* pulse = button->getComponent<TweenScale>()) pulse->setEnabled(false);
    if (auto* turn = button->getComponent<TweenRotate>()) turn->setEnabled(false);
    // The points are spent: the button is not ready again until they pass 9,
    // or a second press would protect for nothing.
    button->interactable = false;
  }
  if (g && !g->PowerUpEffect.empty())
    if (const auto* effect = entry(g->PowerUpEffect, GameManager::CurrentPlayer(), "PowerUpEffect", engine().log()))
      show(*effect, true);
  callLater("CancelPowerUp", 5.f);
}

void UIManager::CancelPowerUp() {
  GamePlayManager* g = spawner();
  if (!g) return;
  g->PowerUp = false;
  for (const auto& effect : g->PowerUpEffect) show(effect, false);
}

void UIManager::WatchVideoToIncreasePotion() {
  const engine::Ref<UIManager> self(this);
  requestVideo(engine().log(), [self](bool rewarded) {
    UIManager* ui = self.get();
    if (!rewarded || !ui) return;
    GameManager::PowerUp(GameManager::PowerUp() + 5);
    setFill(ui->MainMenuFill, static_cast<float>(GameManager::PowerUp()) / 10.f);
    ui->CheckPowerUp();
    ui->UpdatePowerFill();
  });
}

// Pays the completed level's Price again: by the time the completion page
// offers it, the stored index already names the next level. One double per
// completion: the control goes dead once it has paid, and the page's
// count-up and coin label follow the new amount.
void UIManager::twoXRewards() {
  const engine::Ref<UIManager> self(this);
  requestVideo(engine().log(), [self](bool rewarded) {
    UIManager* ui = self.get();
    if (!rewarded || !ui || ui->doubled_) return;
    ui->doubled_ = true;
    const int level = ui->completedLevel_ >= 0 ? ui->completedLevel_ : storedLevel();
    addCoins(ui->PriceOf(level));
    if (engine::Button* b = ui->DoubleReward.get()) b->interactable = false;
    ui->UpdateCoins();
  });
}

// Counts the completed level's reward up at 20 a second (twice the Price once
// doubled); runs until the scene unloads.
engine::Routine UIManager::ScoreUpdater() {
  for (;;) {
    const int level = completedLevel_ >= 0 ? completedLevel_ : storedLevel();
    const int reward = PriceOf(level) * (doubled_ ? 2 : 1);
    if (displayScore < reward) {
      ++displayScore;
      setText(scoreUI, "+" + std::to_string(displayScore));
    }
    co_await engine::seconds(0.05f);
  }
}

// ---------------------------------------------------------------- themes

bool UIManager::ThemeUnlocked() const {
  if (CurrentSelectedTheme == 0) return true;
  return prefs().getInt("Theme" + std::to_string(CurrentSelectedTheme), 0) == 1;
}

void UIManager::ThemeUnlocked(bool owned) {
  prefs().setInt("Theme" + std::to_string(CurrentSelectedTheme), owned ? 1 : 0);
}

// The lock test reads the pick already made, not `index`: a locked pick
// keeps selling itself until it is bought or theme 0 is tapped.
void UIManager::Theme(int index) {
  if (ThemeUnlocked()) {
    CurrentSelectedTheme = index;
    themePicked_ = true;
    return;
  }
  if (const GamePlayManager* g = spawner()) play(g->popSound, 1);
  show(ThemePopup, true);
  if (engine::Button* b = ThemeBuyButton.get()) b->interactable = true;
}

void UIManager::ThemeBuyBtn(int) {
  const int* price = entry(ThemePrices, CurrentSelectedTheme, "ThemePrices", engine().log());
  if (!price) return;
  if (GameManager::TotalCoins() < *price) {
    engine().log().debug("not EnoughCoins");
    // Hidden first so a second refused tap starts the notice's fade again.
    show(ShortOfCoinsNotice, false);
    show(ShortOfCoinsNotice, true);
    return;
  }
  play(UnlockItem, 1);
  GameManager::TotalCoins(GameManager::TotalCoins() - *price);
  if (UIManager* live = Instance.get()) live->UpdateCoins();
  GameManager::CurrentTheme(CurrentSelectedTheme);
  ThemeUnlocked(true);
  if (engine::Button* b = ThemeBuy.get()) b->interactable = false;
  show(ThemePopup, false);
  UpdateCoins();
}

void UIManager::SetSelected(SceneObject* button) {
  SceneObject* marker = Selected.get();
  if (!button || !marker || !ThemeUnlocked()) return;
  engine().world().reparent(*marker, button, true);
  marker->transform().setLocalPosition({0, 0, 0});
}

void UIManager::SetSelectedByName(const std::string& buttonName) {
  SceneObject* button = nullptr;
  const engine::Scene* mine = object().scene();
  engine().world().forEachObject([&](SceneObject& o) {
    if (o.scene() == mine && o.name() == buttonName) button = &o;
    return button == nullptr;
  });
  if (!button) {
    engine().log().write("UIManager.SetSelected: no object named \"" + buttonName + "\"");
    return;
  }
  SetSelected(button);
}

void UIManager::ChangeTheme() {
  for (const auto& theme : Themes) show(theme, false);
  // Without a pick in this scene the panel's value is only its authored start
  // (theme 0): leaving the shop must not swap the stored theme for it.
  const int pick = themePicked_ && ThemeUnlocked() ? CurrentSelectedTheme : GameManager::CurrentTheme();
  if (const auto* theme = entry(Themes, pick, "Themes", engine().log())) show(*theme, true);
}
