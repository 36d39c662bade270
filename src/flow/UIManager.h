#pragma once
// The game flow and heads-up display of the play scene: menu, level start,
// score and speed booster, power-up, level completion and failure, themes.
// One per play scene; the last created is `Instance`.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/ref.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "engine/ui.h"

class UIManager : public engine::Component {
  SB_COMPONENT(UIManager)
 public:
  static engine::Ref<UIManager> Instance;

  // --- menu and navigation
  engine::Ref<engine::SceneObject> Menu;
  engine::Ref<engine::SceneObject> pageShop;
  engine::Ref<engine::SceneObject> PageMissions;
  engine::Ref<engine::SceneObject> PageSetting;
  engine::Ref<engine::SceneObject> Terms;
  engine::Ref<engine::SceneObject> coinPanel;
  engine::Ref<engine::SceneObject> IngameUI;
  engine::Ref<engine::SceneObject> BeltAnim;
  engine::Ref<engine::Label> LevelText;
  engine::Ref<engine::Label> LevelText_2;
  engine::Ref<engine::Label> TotalCoins;

  // --- heads-up display, score and power-up
  int Score = 0;
  bool StartScoreBoost = false;
  engine::Ref<engine::Image> ScoreBooster;
  engine::Ref<engine::Label> ScoreX;
  engine::Ref<engine::Image> ScoreFillImage;
  engine::Ref<engine::Label> ScoreLbl;
  engine::Ref<engine::SceneObject> Appreciation;
  engine::Ref<engine::Image> PowerupFill;
  engine::Ref<engine::Image> MainMenuFill;
  engine::Ref<engine::Button> powerUPbtn;
  engine::Ref<engine::SceneObject> PowerupRays;
  int displayScore = 0;
  engine::Ref<engine::Label> scoreUI;

  // --- level end
  int CurrentLevel = 0;
  engine::Ref<engine::Label> LCtitle;
  engine::Ref<engine::SceneObject> LevelCompletePage;
  engine::Ref<engine::SceneObject> LCPanel;
  engine::Ref<engine::SceneObject> LC;
  engine::Ref<engine::SceneObject> Coins;
  engine::Ref<engine::SceneObject> BGprelevel;
  engine::Ref<engine::SceneObject> BGpostLevel;
  engine::Ref<engine::SceneObject> FadeImage;
  engine::Ref<engine::SceneObject> Camera;
  engine::Ref<engine::SceneObject> LCtarget;  // a pose: its transform is read
  engine::Ref<engine::ParticleSystem> Confetti;
  std::vector<engine::Ref<engine::SceneObject>> star;
  engine::Ref<engine::SceneObject> Bronze;
  engine::Ref<engine::SceneObject> PuzzleGame;
  engine::Ref<engine::SceneObject> CharacterPopup;
  engine::Ref<engine::SceneObject> UnlockedPopupPage;
  engine::Ref<engine::Image> UnlockedImage;
  engine::Ref<engine::SceneObject> LevelFailPage;
  engine::Ref<engine::Image> LFComplete;
  std::vector<const engine::Sprite*> LFcharacters;
  engine::Ref<engine::SceneObject> PreLevelFail;
  engine::Ref<engine::Label> continueText;
  engine::Ref<engine::Image> adTimerImage;
  engine::Ref<engine::SceneObject> NothanksBtn;
  engine::RoutineHandle currentShowingAdsPopup;
  bool isMissionDone = false;

  // --- themes
  std::vector<engine::Ref<engine::SceneObject>> Themes;
  int CurrentSelectedTheme = 0;
  std::vector<std::string> ThemeName;
  engine::Ref<engine::Label> ThemeNameText;
  std::vector<const engine::Sprite*> ThemeImage;
  engine::Ref<engine::Image> Themeimage;
  std::vector<int> ThemePrices;
  engine::Ref<engine::SceneObject> ThemePopup;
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

 protected:
  void created() override;
};
