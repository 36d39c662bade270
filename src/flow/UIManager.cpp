#include "flow/UIManager.h"

// The declarations above are the class's whole shape; the flow's behaviour is
// filled in operation by operation as the game flow is built.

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
      .field("CurrentLevel", &UIManager::CurrentLevel)
      .field("LCtitle", &UIManager::LCtitle)
      .field("LevelCompletePage", &UIManager::LevelCompletePage)
      .field("LCPanel", &UIManager::LCPanel)
      .field("LC", &UIManager::LC)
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
      .field("ThemeImage", &UIManager::ThemeImage)
      .field("Themeimage", &UIManager::Themeimage)
      .field("ThemePrices", &UIManager::ThemePrices)
      .field("ThemePopup", &UIManager::ThemePopup)
      .field("ThemeBuy", &UIManager::ThemeBuy)
      .field("ThemeBuyButton", &UIManager::ThemeBuyButton)
      .field("Selected", &UIManager::Selected)
      .field("ButtonClick", &UIManager::ButtonClick)
      .field("UnlockItem", &UIManager::UnlockItem)
      .field("CoinsAnim", &UIManager::CoinsAnim)
      .field("LevelFail", &UIManager::LevelFail)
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
      .method("OnShowAds", &UIManager::OnShowAds)
      .method("Nothanks", &UIManager::Nothanks)
      .method("ShowNoThanks", &UIManager::ShowNoThanks)
      .method("ClaimPuzzleRewards", &UIManager::ClaimPuzzleRewards)
      .method("ClosePuzzle", &UIManager::ClosePuzzle)
      .method("Theme", &UIManager::Theme)
      .method("ThemeBuyBtn", &UIManager::ThemeBuyBtn)
      .method("ChangeTheme", &UIManager::ChangeTheme);
}
SB_REGISTER_COMPONENT(UIManager)

void UIManager::created() { Instance.reset(this); }

void UIManager::OnButtonClick(const std::string&) {}
void UIManager::StartGame() {}
void UIManager::Retry() {}
void UIManager::OpenShop() {}
void UIManager::Missions() {}
void UIManager::Settings() {}
void UIManager::CloseSettings() {}
void UIManager::CloseMissions() {}
void UIManager::TermsOk() {}
void UIManager::Rate() {}
void UIManager::UpdateCoins() {}
void UIManager::UpdateScoreLbl() {}
void UIManager::CalculateSpeed() {}
void UIManager::CalculateScore() {}
void UIManager::UpdatePowerFill() {}
void UIManager::CheckPowerUp() {}
void UIManager::ActivatePowerUp() {}
void UIManager::CancelPowerUp() {}
void UIManager::WatchVideoToIncreasePotion() {}
void UIManager::twoXRewards() {}
void UIManager::LevelCompleted() {}
void UIManager::LevelFailed() {}
void UIManager::InvokeUnlock() {}
void UIManager::OnShowAds() {}
void UIManager::Nothanks() {}
void UIManager::ShowNoThanks() {}
void UIManager::ClaimPuzzleRewards() {}
void UIManager::ClosePuzzle() {}
void UIManager::Theme(int) {}
void UIManager::ThemeBuyBtn(int) {}
void UIManager::SetSelected(engine::SceneObject*) {}
void UIManager::ChangeTheme() {}
