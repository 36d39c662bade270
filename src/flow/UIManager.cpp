/*
 * Receives everything that happens on the play screen and passes it to the section object that
 * does the work. Input comes in three ways: button names through OnButtonClick, methods called by
 * their reflected name, and the PlayScreen and MenuScreen interfaces used by belt items and pages.
 * The sections hold a reference back to this object and share its public fields, so Score or
 * ScoreBooster written in one place is seen in another. created publishes the object, started
 * brings fields, labels and pages to their opening state, and tick then drives the sections once
 * per call.
 */
#include "flow/UIManager.h"

#include <string>
#include <string_view>

#include "engine/reflect_table.h"
#include "flow/UIManagerHelpers.h"
#include "shop/Shop.h"
#include "state/GameManager.h"

// The reflected face, the start-up and frame tick, and the button table; each
// section's work is in its own class (MenuFlow.cpp, Hud.cpp, LevelEnd.cpp,
// ContinueOffer.cpp, ThemePicker.cpp).

engine::Ref<UIManager> UIManager::Instance;

// The strings are the names by which scene content finds a member, so a C++ member can be renamed
// freely but its string cannot. Some pairs differ on purpose: "LC" fills showcaseSetPiece,
// "ThemeImage" fills the sprite list themeSprites and "Themeimage", different only in case, fills
// the single image themeBackdrop. "SetSelected" is bound to the variant that takes a name.
// ThemeUnlocked is overloaded as getter and setter, so each needs a cast to choose one.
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
      .field("LinkNotice", &UIManager::LinkNotice)
      .field("ThemeCelebration", &UIManager::ThemeCelebration)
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

// The three static forwards need no UIManager object, so the arithmetic can be called without a
// scene.
float UIManager::BoosterStep(float fill, bool rising) { return Hud::boosterStep(fill, rising); }
int UIManager::SpeedBand(float fill) { return Hud::speedBand(fill); }
int UIManager::CountdownDigit(float t) { return ContinueOffer::countdownDigit(t); }

// Without a level manager the price is 0, so a sum built on it stays unchanged.
int UIManager::PriceOf(int levelIndex) const {
  const GamePlayManager* g = spawner();
  return g ? g->LevelRecord(levelIndex).Price : 0;
}

// The result is null in three cases: no shop is set, the entry lookup yields nothing for the
// index, or the slot's reference is empty. Callers have to test it before use.
SceneObject* UIManager::shopPlayer(int index) const {
  const Shop* s = shop.get();
  if (!s) return nullptr;
  const engine::Ref<SceneObject>* model = entry(s->Players, index, "shop.Players", engine().log());
  return model ? model->get() : nullptr;
}

// ---------------------------------------------------------------- start-up and frame tick

void UIManager::created() {
  // All three references point at this one object, seen as itself and through its two interfaces.
  // They are set together so that users of any of them reach the same screen; a later UIManager
  // replaces all three.
  Instance.reset(this);
  PlayScreen::Live.reset(this);
  MenuScreen::Live.reset(this);
}

// Fields are reset before the redraw calls further down, because those draw from them. The terms
// page depends only on whether the key exists; its stored value plays no part.
void UIManager::started() {
  show(Terms, !prefs().hasKey("Terms"));
  show(PageMissions, isMissionDone);
  // Only the current theme's decoration is switched on; the others are left as the scene has them.
  // An index without an entry shows none.
  if (const auto* theme = entry(Themes, GameManager::CurrentTheme(), "Themes", engine().log())) show(*theme, true);
  // LFComplete refers to an Image, so it is hidden through the object that carries it.
  if (engine::Image* lf = LFComplete.get()) lf->object().setActive(false);
  show(LCPanel, false);

  StartScoreBoost = false;
  setFill(ScoreBooster, 0);
  Score = 0;

  // storedLevel is clamped to 0 up to one below the largest int, so adding 1 cannot overflow. A
  // stored 4 shows "Level 5", and a negative value counts as 0 and shows "Level 1".
  CurrentLevel = storedLevel() + 1;
  setText(LevelText, "Level " + std::to_string(CurrentLevel));
  setText(LevelText_2, std::to_string(CurrentLevel));
  // The flag lives in the level manager, not here; without one this does nothing.
  setGameStarted(false);
  setText(LCtitle, "Level " + std::to_string(CurrentLevel));

  // A one-time request carried across a scene load: the "Bolo" button stores 1, and the next start
  // opens the shop and puts the value back to 0. It is cleared even when there is no Shop
  // instance, so it does not linger for a later start.
  if (prefs().getInt("Bolo", 0) == 1) {
    if (Shop* s = Shop::instance.get()) s->ShowShop();
    prefs().setInt("Bolo", 0);
  }

  // Score and the level number are already set here, so the labels do not show values from before
  // the reset.
  UpdateScoreLbl();
  UpdateCoins();
  UpdatePowerFill();
  CheckPowerUp();
  displayScore = 0;
  // The cast comes before the division to keep the fraction: 7 gives a fill of 0.7, where integer
  // division would give 0.
  setFill(MainMenuFill, static_cast<float>(GameManager::PowerUp()) / 10.f);
  show(NothanksBtn, true);
}

void UIManager::tick() {
  // Done before the sections run, so an Appreciation shown later in this same tick is not hidden
  // by the release that came with it.
  if (engine().input().pointerReleasedThisFrame) show(Appreciation, false);
  hud_.tickBooster();
  CalculateSpeed();
  CalculateScore();
  // Asked on every tick instead of on a page's closing, so whatever closes a page need not know
  // that another one waits.
  levelEnd_.openWaitingPage();
  menu_.followCoins();
  menu_.followLinks();
}

// ---------------------------------------------------------------- as the belt items and pages see it

void UIManager::addPoint() {
  // No upper limit is applied here; the caller decides when to stop. The label is redrawn at once,
  // so code that changes Score directly must call UpdateScoreLbl itself.
  Score += 1;
  UpdateScoreLbl();
}

// A missing booster image counts as band 1, the lowest. With an image the result can also be 0,
// which SpeedBand gives for a fill on a band bound, so callers must not take 1 as the minimum.
int UIManager::boosterBand() const {
  const engine::Image* booster = ScoreBooster.get();
  return booster ? SpeedBand(booster->fillAmount()) : 1;
}

namespace {
// Tests activeInHierarchy, unlike the showing helper, which tests activeSelf: a page that is
// switched on under a hidden parent does not count as shown here.
bool shownInScene(const engine::Ref<SceneObject>& page) {
  const SceneObject* o = page.get();
  return o && o->activeInHierarchy();
}
}  // namespace

bool UIManager::showsUnlockPopup() const { return shownInScene(UnlockedPopupPage); }
bool UIManager::showsLevelFail() const { return shownInScene(LevelFailPage); }

// ---------------------------------------------------------------- buttons

namespace {
// Goes through the shared play helper, so it is silent when there is no sound player.
void click(UIManager& ui) { play(ui.ButtonClick, 1); }
}  // namespace

// The menu's buttons send their names; a name not in the table does nothing.
void UIManager::OnButtonClick(const std::string& name) {
  // A lambda without captures converts to a plain function pointer, so the table needs no
  // allocation. The object is passed as an argument because the table is shared by all instances.
  struct Button {
    std::string_view name;
    void (*press)(UIManager&);
  };
  // Built once, on the first call. Entries with click sound first and then act, in the order the
  // comma operator guarantees. Start, Rate, Bolo and the four Theme buttons play no click from
  // here.
  static const Button kButtons[] = {
      {"Start", [](UIManager& ui) { ui.StartGame(); }},
      {"Retry", [](UIManager& ui) { click(ui), ui.Retry(); }},
      {"Shop", [](UIManager& ui) { click(ui), ui.OpenShop(); }},
      {"Missions", [](UIManager& ui) { click(ui), ui.Missions(); }},
      {"Settings", [](UIManager& ui) { click(ui), ui.Settings(); }},
      {"CloseS", [](UIManager& ui) { click(ui), ui.CloseSettings(); }},
      {"CloseM", [](UIManager& ui) { click(ui), ui.CloseMissions(); }},
      {"Rate", [](UIManager& ui) { ui.Rate(); }},
      {"Bolo",
       [](UIManager& ui) {
         // The flag is stored before the load is requested, since started reads it in the scene
         // that comes next.
         prefs().setInt("Bolo", 1);
         ui.engine().loadScene(1);
       }},
      {"Theme0", [](UIManager& ui) { ui.themes_.tapped(0); }},
      {"Theme1", [](UIManager& ui) { ui.themes_.tapped(1); }},
      {"Theme2", [](UIManager& ui) { ui.themes_.tapped(2); }},
      {"Theme3", [](UIManager& ui) { ui.themes_.tapped(3); }},
      {"ThemeBuy", [](UIManager& ui) { click(ui), ui.ThemeBuyBtn(0); }},
  };
  // Names must match exactly, including case. The search ends with the first match, and nothing
  // here touches the object after the action, which may have asked for another scene.
  for (const Button& b : kButtons)
    if (b.name == name) return b.press(*this);
}

// ---------------------------------------------------------------- the sections

void UIManager::StartGame() { menu_.startGame(); }
void UIManager::Retry() { menu_.retry(); }
void UIManager::OpenShop() { menu_.openShop(); }
void UIManager::Missions() { menu_.openMissions(); }
void UIManager::Settings() { menu_.openSettings(); }
void UIManager::CloseSettings() { menu_.closeSettings(); }
void UIManager::CloseMissions() { menu_.closeMissions(); }
void UIManager::TermsOk() { menu_.acceptTerms(); }
void UIManager::Rate() { menu_.rate(); }
void UIManager::UpdateCoins() { menu_.drawCoins(); }

void UIManager::UpdateScoreLbl() { hud_.drawScore(); }
void UIManager::CalculateSpeed() { hud_.followSpeed(); }
void UIManager::CalculateScore() { hud_.followScore(); }
void UIManager::UpdatePowerFill() { hud_.drawPowerFill(); }
void UIManager::CheckPowerUp() { hud_.checkPowerUp(); }
void UIManager::ActivatePowerUp() { hud_.activatePowerUp(); }
void UIManager::CancelPowerUp() { hud_.cancelPowerUp(); }
void UIManager::WatchVideoToIncreasePotion() { hud_.watchVideoForPotion(); }

// Handled by the level-end section although the header lists it with the score methods.
void UIManager::twoXRewards() { levelEnd_.doubleReward(); }
void UIManager::LevelCompleted() { levelEnd_.levelCompleted(); }
// The delay of one second is set on this component's own CheckUnlock, which then forwards to the
// section. crateBroken arrives here too.
void UIManager::InvokeUnlock() { callLater(&UIManager::CheckUnlock, 1.0f); }
void UIManager::CheckUnlock() { levelEnd_.checkUnlock(); }
void UIManager::PostLevelCompleted() { levelEnd_.postLevelCompleted(); }
void UIManager::ClaimPuzzleRewards() { levelEnd_.claimPuzzleRewards(); }
void UIManager::ClosePuzzle() { levelEnd_.closePuzzle(); }

void UIManager::LevelFailed() { offer_.levelFailed(); }
void UIManager::showGameOverPopup() { offer_.showGameOver(); }
void UIManager::CancleAdsShow() { offer_.cancel(); }
void UIManager::OnShowAds() { offer_.watchVideo(); }
void UIManager::Nothanks() { offer_.noThanks(); }
// Works on the field directly; no section is involved.
void UIManager::ShowNoThanks() { show(NothanksBtn, true); }

// The reflected call goes straight to pick, while the "Theme0" to "Theme3" buttons enter through
// tapped. A change meant for both routes has to cover both.
void UIManager::Theme(int index) { themes_.pick(index); }
// The index is ignored, so the 0 passed by the button table does not mean theme 0.
void UIManager::ThemeBuyBtn(int) { themes_.buy(); }
void UIManager::SetSelected(SceneObject* button) { themes_.markSelected(button); }
void UIManager::SetSelectedByName(const std::string& buttonName) { themes_.markSelectedByName(buttonName); }
void UIManager::ChangeTheme() { themes_.apply(); }
// Getter and setter share one name and together form the reflected property "ThemeUnlocked".
bool UIManager::ThemeUnlocked() const { return themes_.unlocked(); }
void UIManager::ThemeUnlocked(bool owned) { themes_.setUnlocked(owned); }
