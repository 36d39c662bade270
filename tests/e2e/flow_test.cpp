// [flow][e2e] The game loop through the real binary and the real play scene:
// menu, Start, completion and payout, the next level; failure, the continue
// countdown, declining, game over and retry; the unlock popup; a theme
// bought and shown; the terms consent across a reload.
#include <gtest/gtest.h>

#include "common/driver_process.h"
#include "gameplay/full_content.h"

namespace {

using nlohmann::json;
using testing_support::DriverProcess;

// Wraps one game process on the full play content. Unlike the checked helpers of the economy
// tests, these return plain values and record no failure themselves (acceptTerms aside), so each
// test has to assert on what it gets.
class FlowDriver {
 public:
  FlowDriver() : d_({"--content", testing_support::fullPlayContent()}) {}
  DriverProcess& d() { return d_; }

  // Steps until the play scene's menu can be pressed (boot and loading first).
  bool reachMenu(double limitSeconds = 20) {
    // With the default limit this is 80 steps of 0.25 s. The Start control must be active as well
    // as the scene being "menu": play happens in that same scene with the menu hidden, so after a
    // retry the old scene does not pass for a fresh menu.
    for (double t = 0; t < limitSeconds; t += 0.25) {
      const json r = d_.stepSeconds(0.25);
      if (r.value("scene", "") == "menu" && active("MenuCanvas/Menu/Start")) return true;
    }
    return false;
  }
  // A path that does not exist reads as inactive, the same as a hidden object.
  bool active(const std::string& path) {
    const json f = d_.find(path);
    return f.value("found", false) && f.value("activeInScene", false);
  }
  std::string text(const std::string& path) { return d_.find(path).value("text", std::string("?")); }
  // A key that was never written reads as 0, so this cannot tell it from a stored 0.
  int prefInt(const std::string& key) {
    const json p = d_.prefs();
    return p["ints"].contains(key) ? p["ints"][key].get<int>() : 0;
  }
  // Returns the whole reply, while get() below returns only its "value". The methods are called on
  // UIManager, which lets a test report an outcome without playing up to it.
  json call(const std::string& method, json args = json::array()) {
    return d_.send({{"op", "call"}, {"path", "UIManager"}, {"component", "UIManager"}, {"method", method}, {"args", args}});
  }
  json get(const std::string& path, const std::string& component, const std::string& field) {
    return d_.send({{"op", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
  }
  bool click(const std::string& path) { return d_.click(path).value("ok", false); }
  void setPref(const std::string& key, int v) { d_.send({{"op", "setpref"}, {"key", key}, {"int", v}}); }
  // Accepts the terms on a first launch.
  void acceptTerms() {
    // Does nothing when the panel is not up. A failed ASSERT leaves only this helper, not the test
    // that called it.
    if (active("MenuCanvas/Terms")) {
      ASSERT_TRUE(click("MenuCanvas/Terms/TermsPanel/TermsAccept"));
    }
  }
  // The index the next event will get. Taken before an action and passed to eventsSince, it limits
  // the list to what that action and later steps caused.
  std::size_t eventsSoFar() { return d_.send({{"op", "events"}, {"since", 0}})["next"].get<std::size_t>(); }
  json eventsSince(std::size_t n) { return d_.send({{"op", "events"}, {"since", n}})["events"]; }

 private:
  DriverProcess d_;
};

const char* kStart = "MenuCanvas/Menu/Start";
const char* kLevelComplete = "LevelEndCanvas/LevelCompletePage";
// Both end pages name their button Retry. This one, on the completion page, loads the next level;
// kRetry, on the fail page, plays the same level again.
const char* kNext = "LevelEndCanvas/LevelCompletePage/LCPanel/Retry";
const char* kOffer = "LevelEndCanvas/PreLevelFail";
const char* kDecline = "LevelEndCanvas/PreLevelFail/PreLevelFailPanel/NothanksBtn";
const char* kGameOver = "LevelEndCanvas/LevelFailPage";
const char* kRetry = "LevelEndCanvas/LevelFailPage/LevelFailPanel/Retry";

TEST(FlowEndToEnd, CompletingALevelPaysItsPriceAndTheNextControlLoadsTheNextLevel) {
  FlowDriver f;
  ASSERT_TRUE(f.reachMenu());
  f.acceptTerms();
  EXPECT_EQ(f.text("MenuCanvas/Menu/LevelText"), "Level 1");
  EXPECT_EQ(f.text("MenuCanvas/coinPanel/MenuCoins"), "0");
  ASSERT_TRUE(f.click(kStart));
  f.d().step(1);
  EXPECT_TRUE(f.active("HudCanvas/IngameUI"));
  EXPECT_FALSE(f.active("MenuCanvas/Menu"));
  EXPECT_EQ(f.get("GamePlay", "GamePlayManager", "gamestarted"), true);
  // Read from the content, so the test follows the level data. It has to be above 0, or the payout
  // checks below could not tell a paid level from an unpaid one.
  const int price = f.get("LevelManager", "LevelManager", "Levels[0].Price").get<int>();
  ASSERT_GT(price, 0);

  // The checker box decides; the flow takes it from LevelCompleted on.
  f.call("LevelCompleted");
  // The two waits, 4.9 s and then 0.2 s more, bracket the 5 s delay: neither page nor coins before
  // it, and both after it together with the stored level.
  f.d().stepSeconds(4.9);
  EXPECT_FALSE(f.active(kLevelComplete));
  EXPECT_EQ(f.prefInt("Coins"), 0);
  f.d().stepSeconds(0.2);
  EXPECT_TRUE(f.active(kLevelComplete));
  EXPECT_EQ(f.prefInt("Coins"), price);
  EXPECT_EQ(f.prefInt("CurrentLevel"), 1);
  EXPECT_EQ(f.text("MenuCanvas/coinPanel/MenuCoins"), std::to_string(price));
  EXPECT_TRUE(f.active("MenuCanvas/coinPanel"));
  EXPECT_TRUE(f.active("PopupCanvas/CharacterPopup"));  // after the first level
  // Gives the count-up time to reach the full price before its text is read.
  f.d().stepSeconds(3);
  EXPECT_EQ(f.text(std::string(kLevelComplete) + "/LCPanel/CountUpRow/scoreUI"), "+" + std::to_string(price));

  ASSERT_TRUE(f.click("PopupCanvas/CharacterPopup/CharacterPopupPanel/CharacterLater"));
  EXPECT_FALSE(f.active("PopupCanvas/CharacterPopup"));
  ASSERT_TRUE(f.click(kNext));
  ASSERT_TRUE(f.reachMenu());
  EXPECT_EQ(f.text("MenuCanvas/Menu/LevelText"), "Level 2");
  EXPECT_EQ(f.text("MenuCanvas/coinPanel/MenuCoins"), std::to_string(price));
  EXPECT_FALSE(f.active("MenuCanvas/Terms"));  // consent survives the reload
  EXPECT_EQ(f.d().finish(), 0);
}

TEST(FlowEndToEnd, AFailureCountsDownTheOfferAndDecliningLeadsToGameOverAndRetry) {
  FlowDriver f;
  ASSERT_TRUE(f.reachMenu());
  f.acceptTerms();
  ASSERT_TRUE(f.click(kStart));
  f.d().step(1);
  f.call("LevelFailed");  // what an obstacle's contact reports
  EXPECT_TRUE(f.active(kOffer));
  EXPECT_FALSE(f.active("HudCanvas/IngameUI"));
  const std::string digits = std::string(kOffer) + "/PreLevelFailPanel/TimerBack/continueText";
  std::vector<std::string> shown{f.text(digits)};
  // Shifts the samples: after the first at 0 s they fall at 0.45, 0.75, 1.05 and so on up to 2.25
  // s. The digit changes between 0.45 and 0.75, between 1.05 and 1.35, and between 1.95 and 2.25,
  // so a change of the countdown's pace shows up in this list.
  f.d().stepSeconds(0.15);
  for (int i = 1; i < 8; ++i) {
    f.d().stepSeconds(0.3);
    shown.push_back(f.text(digits));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"10", "10", "9", "9", "8", "8", "8", "7"}));
  EXPECT_TRUE(f.active(kDecline));
  // Marked just before the click, so a sound played by the failure itself is not counted.
  const std::size_t before = f.eventsSoFar();
  ASSERT_TRUE(f.click(kDecline));
  EXPECT_FALSE(f.active(kOffer));
  EXPECT_TRUE(f.active(kGameOver));
  EXPECT_TRUE(f.active("MenuCanvas/coinPanel"));
  // Asks for the events again on each call, so the second use below also sees whatever the later
  // steps added.
  const auto failSounds = [&] {
    int n = 0;
    for (const json& e : f.eventsSince(before)) n += e.value("clip", "") == "flow_fail" ? 1 : 0;
    return n;
  };
  EXPECT_EQ(failSounds(), 1);
  // About 8.25 s after the failure, beyond the offer's 7.5 s. A countdown still running after the
  // decline would show game over again and play the sound a second time.
  f.d().stepSeconds(6);  // the countdown's end passes: nothing more
  EXPECT_EQ(failSounds(), 1);
  ASSERT_TRUE(f.click(kRetry));
  ASSERT_TRUE(f.reachMenu());
  EXPECT_EQ(f.text("MenuCanvas/Menu/LevelText"), "Level 1");
  EXPECT_EQ(f.prefInt("Coins"), 0);
  EXPECT_EQ(f.d().finish(), 0);
}

TEST(FlowEndToEnd, LettingTheOfferRunOutShowsGameOverAfterSevenAndAHalfSeconds) {
  FlowDriver f;
  ASSERT_TRUE(f.reachMenu());
  f.acceptTerms();
  ASSERT_TRUE(f.click(kStart));
  f.d().step(1);
  f.call("LevelFailed");
  // 7.4 s and then 7.6 s lie on either side of the 7.5 s limit. The offer still stands at the
  // first, already showing 0, and has given way to game over at the second.
  f.d().stepSeconds(7.4);
  EXPECT_TRUE(f.active(kOffer));
  EXPECT_EQ(f.text(std::string(kOffer) + "/PreLevelFailPanel/TimerBack/continueText"), "0");
  f.d().stepSeconds(0.2);
  EXPECT_FALSE(f.active(kOffer));
  EXPECT_TRUE(f.active(kGameOver));
  EXPECT_EQ(f.d().finish(), 0);
}

TEST(FlowEndToEnd, AContinueBoughtWithAVideoResumesTheLevel) {
  FlowDriver f;
  ASSERT_TRUE(f.reachMenu());
  f.acceptTerms();
  ASSERT_TRUE(f.click(kStart));
  // Lets some items spawn first, so that the halving checked below has a count to work on.
  f.d().stepSeconds(3);
  const int spawned = f.get("GamePlay", "GamePlayManager", "fruitCount").get<int>();
  f.call("LevelFailed");
  f.d().stepSeconds(1);
  ASSERT_TRUE(f.click(std::string(kOffer) + "/PreLevelFailPanel/ContinueButton"));
  EXPECT_TRUE(f.active(kOffer));  // the video plays; the countdown goes on
  f.d().stepSeconds(1);
  // Stands for the player closing the video, which is what grants the continue. The offer is gone
  // and play is on again without a further step.
  ASSERT_EQ(f.d().send({{"op", "ads"}, {"event", "closed"}})["ok"], true);
  EXPECT_FALSE(f.active(kOffer));
  EXPECT_TRUE(f.active("HudCanvas/IngameUI"));
  EXPECT_EQ(f.get("GamePlay", "GamePlayManager", "gamestarted"), true);
  // The continue halves the count of spawned items, rounding down: 5 would become 2.
  EXPECT_EQ(f.get("GamePlay", "GamePlayManager", "fruitCount").get<int>(), spawned / 2);
  // The offer opened 2 s before the video closed, so this reaches 8 s, past its 7.5 s. A countdown
  // that was not cancelled would bring up game over here.
  f.d().stepSeconds(6);  // past where the offer would have ended
  EXPECT_FALSE(f.active(kGameOver));
  EXPECT_EQ(f.d().finish(), 0);
}

TEST(FlowEndToEnd, TheUnlockPopupLeadsOnToTheCompletion) {
  FlowDriver f;
  ASSERT_TRUE(f.reachMenu());
  f.acceptTerms();
  ASSERT_TRUE(f.click(kStart));
  f.d().step(1);
  f.call("InvokeUnlock");  // the bonus crate broke
  f.d().stepSeconds(1.1);
  ASSERT_TRUE(f.active("PopupCanvas/UnlockedPopupPage"));
  ASSERT_TRUE(f.click("PopupCanvas/UnlockedPopupPage/UnlockedPopupPagePanel/UnlockCollect"));
  EXPECT_FALSE(f.active("PopupCanvas/UnlockedPopupPage"));
  // Collecting starts the same 5 s completion delay as a normal win, so the page is up just after
  // it.
  f.d().stepSeconds(5.1);
  EXPECT_TRUE(f.active(kLevelComplete));
  EXPECT_EQ(f.prefInt("CurrentLevel"), 1);
  EXPECT_EQ(f.d().finish(), 0);
}

TEST(FlowEndToEnd, AThemeIsBoughtInThePanelAndShownWhenThePanelCloses) {
  FlowDriver f;
  ASSERT_TRUE(f.reachMenu());
  f.acceptTerms();
  // Stored while the menu is already up. The purchase below takes 150 of it, leaving 250.
  f.setPref("Coins", 400);
  ASSERT_TRUE(f.click("MenuCanvas/Menu/MenuRow/Themes"));
  const std::string panel = "ThemeCanvas/ThemePanel";
  ASSERT_TRUE(f.active(panel));
  EXPECT_FALSE(f.active("MenuCanvas/Menu"));
  const std::string tile = panel + "/ThemeTiles/Theme1";
  ASSERT_TRUE(f.click(tile));  // picks the locked theme
  EXPECT_EQ(f.text(panel + "/ThemePreviewBack/ThemeNameText"), "Desert");
  EXPECT_FALSE(f.active("ThemeCanvas/ThemePopup"));
  ASSERT_TRUE(f.click(tile));  // and now sells it
  ASSERT_TRUE(f.active("ThemeCanvas/ThemePopup"));
  ASSERT_TRUE(f.click("ThemeCanvas/ThemePopup/ThemePopupPanel/ThemeBuy"));
  EXPECT_FALSE(f.active("ThemeCanvas/ThemePopup"));
  EXPECT_EQ(f.prefInt("Coins"), 250);
  // Two separate keys: Theme1 records that the theme is owned, Theme holds the number of the
  // applied one.
  EXPECT_EQ(f.prefInt("Theme1"), 1);
  EXPECT_EQ(f.prefInt("Theme"), 1);
  EXPECT_EQ(f.text("MenuCanvas/coinPanel/MenuCoins"), "250");
  // The marker follows a tap on an owned theme, not the purchase itself.
  EXPECT_TRUE(f.d().find(panel + "/ThemeTiles/Theme0/Selected").value("found", false));
  // The same tile a third time. Now that the theme is owned, the tap only moves the marker and no
  // longer opens the popup.
  ASSERT_TRUE(f.click(tile));
  EXPECT_FALSE(f.active("ThemeCanvas/ThemePopup"));
  EXPECT_TRUE(f.d().find(tile + "/Selected").value("found", false));
  ASSERT_TRUE(f.click(panel + "/ThemeBack"));
  EXPECT_FALSE(f.active(panel));
  EXPECT_TRUE(f.active("MenuCanvas/Menu"));
  // The scenery is checked after the panel has closed: the bought theme's decorations are shown
  // and the default ones hidden.
  EXPECT_TRUE(f.active("ThemeDecorations/Theme1Decor"));
  EXPECT_FALSE(f.active("ThemeDecorations/Theme0Decor"));
  EXPECT_EQ(f.d().finish(), 0);
}

}  // namespace
