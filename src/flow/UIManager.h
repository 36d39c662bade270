#pragma once
// The game flow and heads-up display of the play scene: the menu, the start
// of a level, score and speed booster, power-up, level completion and
// failure, and the theme picker. One per play scene; the last created is
// `Instance`. Every reference field is authored with the scene; the code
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

class Shop;

class UIManager : public engine::Component {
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

 protected:
  void created() override;
  void started() override;
  void tick() override;

 private:
  // How the current run has ended so far; a granted continue opens it again.
  enum class RunOutcome { Open, Failed, Completed };
  // Records the run's first outcome and drops the delayed calls that would
  // report the other one; false when an outcome was decided already.
  bool decideOutcome(RunOutcome outcome);
  // The level end's bonus and announcement pages, shown one at a time.
  bool levelEndPageShowing() const;
  void openLevelEndPage(const engine::Ref<engine::SceneObject>& page);
  void openWaitingPage();
  // Bronze count 0 and a new set of bronze prizes, in one commit.
  void restartBronze();
  // Redraws the coin label when the wallet changed since it was drawn.
  void redrawCoins();

  engine::Routine LevelComplete();
  engine::Routine showPreLevelFail();
  engine::Routine ScoreUpdater();
  // The level record at a stored index, through the level manager's lookup.
  int PriceOf(int levelIndex) const;
  // Buttons call SetSelected with themselves; actions carry only data, so
  // the reflected form takes the button's object name.
  void SetSelectedByName(const std::string& buttonName);
  // The shop's showroom model at `index`; null when out of range.
  engine::SceneObject* shopPlayer(int index) const;

  // Index of the level this scene completed, kept before the stored index
  // advances so the count-up and the double reward pay that level's Price;
  // -1 until a completion.
  int completedLevel_ = -1;
  RunOutcome outcome_ = RunOutcome::Open;
  std::vector<engine::Ref<engine::SceneObject>> waitingPages_;
  bool themePicked_ = false;  // a theme button was tapped in this scene
  bool doubled_ = false;      // the double reward of this completion was paid
  int drawnCoins_ = -1;       // the balance TotalCoins shows; -1 before the first draw
};
