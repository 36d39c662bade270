#pragma once
// The game flow and heads-up display of the play scene: the menu, the start
// of a level, score and speed booster, power-up, level completion and
// failure, and the theme picker. One per play scene; the last created is
// `Instance`. This class is the face content and the driver see (its fields
// and methods); the work is done by one plain class per section (MenuFlow,
// Hud, LevelEnd, ContinueOffer, ThemePicker). Every reference field is authored with the scene; the code
// only reads them, and a missing one is skipped rather than dereferenced.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "flow/ContinueOffer.h"
#include "flow/Hud.h"
#include "flow/LevelEnd.h"
#include "flow/MenuFlow.h"
#include "flow/ThemePicker.h"
#include "gameplay/PlayScreen.h"
#include "shop/MenuScreen.h"

class Shop;

class UIManager : public engine::Component, public PlayScreen, public MenuScreen {
  SB_COMPONENT(UIManager)
 public:
  // The live instance; set at creation, the last created wins.
  static engine::Ref<UIManager> Instance;

  // --- menu and navigation
  engine::Ref<engine::SceneObject> Menu;
  engine::Ref<engine::SceneObject> pageShop;
  engine::Ref<engine::SceneObject> PageMissions;
  engine::Ref<engine::SceneObject> PageSetting;
  engine::Ref<engine::SceneObject> Terms;
  engine::Ref<engine::SceneObject> coinPanel;
  engine::Ref<engine::SceneObject> IngameUI;
  engine::Ref<engine::SceneObject> BeltAnim;  // carries the belt's scrolling component
  engine::Ref<engine::Label> LevelText;       // "Level N"
  engine::Ref<engine::Label> LevelText_2;     // bare "N"
  engine::Ref<engine::Label> TotalCoins;      // coin balance, also written by the mission trackers
  engine::Ref<Shop> shop;                     // its showroom models are swapped at level end

  // --- heads-up display, score and power-up
  int Score = 0;                            // items smashed this level; raised by the belt items up to the target
  bool StartScoreBoost = false;             // set by the first smash; arms the speed booster
  engine::Ref<engine::Image> ScoreBooster;  // booster fill, 0..1
  engine::Ref<engine::Label> ScoreX;        // band caption "x1".."x5"
  engine::Ref<engine::Image> ScoreFillImage;
  engine::Ref<engine::Label> ScoreLbl;
  engine::Ref<engine::SceneObject> Appreciation;
  engine::Ref<engine::Image> PowerupFill;
  engine::Ref<engine::Image> MainMenuFill;
  engine::Ref<engine::Button> powerUPbtn;  // with a TweenScale and a TweenRotate
  engine::Ref<engine::SceneObject> PowerupRays;
  int displayScore = 0;  // coin count-up on the completion page
  engine::Ref<engine::Label> scoreUI;
  engine::Ref<engine::Button> DoubleReward;  // the completion page's double-reward control; dead once it paid

  // --- level end
  int CurrentLevel = 0;  // number shown: stored index + 1, fixed at scene start
  engine::Ref<engine::Label> LCtitle;
  engine::Ref<engine::SceneObject> LevelCompletePage;
  engine::Ref<engine::SceneObject> LCPanel;
  engine::Ref<engine::SceneObject> showcaseSetPiece;
  engine::Ref<engine::SceneObject> Coins;
  engine::Ref<engine::SceneObject> BGprelevel;
  engine::Ref<engine::SceneObject> BGpostLevel;
  engine::Ref<engine::SceneObject> FadeImage;  // restarted by hiding and showing it
  engine::Ref<engine::SceneObject> Camera;
  engine::Ref<engine::SceneObject> LCtarget;  // a pose: only its transform is read
  engine::Ref<engine::ParticleSystem> Confetti;
  std::vector<engine::Ref<engine::SceneObject>> star;  // bronze stars, at least 3
  engine::Ref<engine::SceneObject> Bronze;
  engine::Ref<engine::SceneObject> PuzzleGame;
  engine::Ref<engine::SceneObject> CharacterPopup;
  engine::Ref<engine::SceneObject> UnlockedPopupPage;
  engine::Ref<engine::Image> UnlockedImage;
  engine::Ref<engine::SceneObject> LevelFailPage;
  engine::Ref<engine::Image> LFComplete;
  std::vector<const engine::Sprite*> LFcharacters;  // one per character
  engine::Ref<engine::SceneObject> PreLevelFail;
  engine::Ref<engine::Label> continueText;
  engine::Ref<engine::Image> adTimerImage;
  engine::Ref<engine::SceneObject> NothanksBtn;
  engine::RoutineHandle currentShowingAdsPopup;  // the continue countdown, while it runs
  bool isMissionDone = false;

  // --- themes
  std::vector<engine::Ref<engine::SceneObject>> Themes;  // one decoration per theme, 4
  int CurrentSelectedTheme = 0;                          // picked in the panel; never restored from the store
  std::vector<std::string> ThemeName;
  engine::Ref<engine::Label> ThemeNameText;
  std::vector<const engine::Sprite*> themeSprites;
  engine::Ref<engine::Image> themeBackdrop;
  std::vector<int> ThemePrices;
  engine::Ref<engine::SceneObject> ThemePopup;
  // Shown (and fading out by itself) when a theme is too dear; optional.
  engine::Ref<engine::SceneObject> ShortOfCoinsNotice;
  engine::Ref<engine::SceneObject> LinkNotice;
  engine::Ref<engine::SceneObject>
      ThemeCelebration;  // shown for a moment after a theme is bought  // "this link could not be opened"
  engine::Ref<engine::Button> ThemeBuy;
  engine::Ref<engine::Button> ThemeBuyButton;
  engine::Ref<engine::SceneObject> Selected;

  // --- sound clips
  const engine::AudioClip* ButtonClick = nullptr;
  const engine::AudioClip* UnlockItem = nullptr;
  const engine::AudioClip* CoinsAnim = nullptr;
  const engine::AudioClip* LevelFail = nullptr;

  // --- menu flow
  void OnButtonClick(const std::string& name);
  void StartGame();
  void Retry();
  void OpenShop();
  void Missions();
  void Settings();
  void CloseSettings();
  void CloseMissions();
  void TermsOk();
  void Rate();
  void UpdateCoins();

  // --- score, speed and power-up
  void UpdateScoreLbl();
  void CalculateSpeed();
  void CalculateScore();
  void UpdatePowerFill();
  void CheckPowerUp();
  void ActivatePowerUp();
  void CancelPowerUp();
  void WatchVideoToIncreasePotion();
  void twoXRewards();

  // --- level completion and failure
  void LevelCompleted();
  void LevelFailed();
  void InvokeUnlock();
  void CheckUnlock();
  void PostLevelCompleted();
  void showGameOverPopup();
  void CancleAdsShow();
  void OnShowAds();
  void Nothanks();
  void ShowNoThanks();
  void ClaimPuzzleRewards();
  void ClosePuzzle();

  // --- themes
  void Theme(int index);
  void ThemeBuyBtn(int index);
  void SetSelected(engine::SceneObject* button);
  void ChangeTheme();
  // Ownership of the theme in CurrentSelectedTheme: theme 0 is always owned,
  // the others by a stored 1 under "Theme" + index.
  bool ThemeUnlocked() const;
  void ThemeUnlocked(bool owned);

  // The booster's per-frame blends and its band table, apart from the
  // component so they can be checked frame by frame.
  static float BoosterStep(float fill, bool rising);
  // Band 1..5 of a fill, or 0 on a band bound (and at 1.0 or more), where
  // nothing changes.
  static int SpeedBand(float fill);
  // Digit the continue offer shows for a countdown value: t x 10 rounded
  // half to even.
  static int CountdownDigit(float t);

  // --- as the belt items and the shop and mission pages see the screen
  int score() const override { return Score; }
  void addPoint() override;
  void armScoreBoost() override { StartScoreBoost = true; }
  int boosterBand() const override;
  void powerUpChanged() override { CheckPowerUp(); }
  void levelFailed() override { LevelFailed(); }
  void levelCompleted() override { LevelCompleted(); }
  void crateBroken() override { InvokeUnlock(); }
  bool showsUnlockPopup() const override;
  bool showsLevelFail() const override;
  void showCoins() override { UpdateCoins(); }
  void applyTheme() override { ChangeTheme(); }
  const engine::AudioClip* clickClip() const override { return ButtonClick; }
  const engine::AudioClip* coinsClip() const override { return CoinsAnim; }
  const engine::AudioClip* unlockClip() const override { return UnlockItem; }
  engine::Label* balanceLabel() const override { return TotalCoins.get(); }
  engine::ParticleSystem* confetti() const override { return Confetti.get(); }
  void setMissionDone(bool done) override { isMissionDone = done; }

 protected:
  void created() override;
  void started() override;
  void tick() override;

 private:
  // The sections keep their own state and reach the authored fields above.
  friend class MenuFlow;
  friend class Hud;
  friend class LevelEnd;
  friend class ContinueOffer;
  friend class ThemePicker;

  // The level record at a stored index, through the level manager's lookup.
  int PriceOf(int levelIndex) const;
  // Buttons call SetSelected with themselves; actions carry only data, so
  // the reflected form takes the button's object name.
  void SetSelectedByName(const std::string& buttonName);
  // The shop's showroom model at `index`; null when out of range.
  engine::SceneObject* shopPlayer(int index) const;

  MenuFlow menu_{*this};
  Hud hud_{*this};
  LevelEnd levelEnd_{*this};
  ContinueOffer offer_{*this};
  ThemePicker themes_{*this};
};
