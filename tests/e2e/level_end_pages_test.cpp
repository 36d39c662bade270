// [E2E][LevelEnd] What the player sees after a level, through the real
// binary: one bonus page at a time, a page that opens is the one on top,
// counters that follow the store, and the theme kept after the shop.
#include <gtest/gtest.h>

#include "e2e/play_session.h"

namespace {

using e2e_support::PlaySession;
using nlohmann::json;
using namespace e2e_support;

const std::string kMystery = std::string(kBronzePage) + "/Mystery";
const std::string kBronzeClaim = std::string(kBronzePage) + "/BronzeClaim";
const char* const kDoubleReward = "LevelEndCanvas/LevelCompletePage/LCPanel/DoubleReward";
const char* const kCountUp = "LevelEndCanvas/LevelCompletePage/LCPanel/CountUpRow/scoreUI";

std::string pathOf(PlaySession& s, const std::string& name) {
  return s.d().send({{"op", "find"}, {"name", name}}).value("path", std::string("?"));
}

// Completes the level stored in `level` (with `bronze` stars before) from the
// menu and waits for the completion's last step.
void complete(PlaySession& s, int level, int bronze, int coins = 0) {
  ASSERT_TRUE(s.restartWith({{"CurrentLevel", level}, {"Bronze", bronze}, {"Coins", coins}}));
  ASSERT_TRUE(s.start());
  s.call("UIManager", "UIManager", "LevelCompleted");
  s.step(6.6);
}

// Opens the three mystery coins and waits for their reveals.
void revealThree(PlaySession& s) {
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(s.click(kMystery + std::to_string(k))) << k;
    s.step(1.1);
  }
}

// Stored level 1 earns the third bronze and its next record opens the card
// puzzle (level 2 of the shipped list): the bronze page first, the puzzle
// once it has closed.
TEST(LevelEndPages, ACompletionThatEarnsBothBonusPagesShowsThemOneAfterTheOther) {
  PlaySession s;
  ASSERT_TRUE(s.reachMenu());
  complete(s, 1, 2);
  EXPECT_TRUE(s.active(kBronzePage));
  EXPECT_FALSE(s.active(kCardPuzzle)) << "both bonus pages at once";
  revealThree(s);
  EXPECT_FALSE(s.active(kCardPuzzle));
  ASSERT_TRUE(s.click(kBronzeClaim));
  s.step(1.2);
  EXPECT_FALSE(s.active(kBronzePage));
  EXPECT_TRUE(s.active(kCardPuzzle)) << "the card puzzle waits for the bronze page, then opens";
  EXPECT_EQ(s.d().finish(), 0);
}

// Pages that can be open together at the level end, each pair in the order
// it opens: the later one waits until the earlier one has closed, so the page
// on top is always the last one opened. (The missions page over the shop is
// checked on screen in the screenshot tests.)
TEST(LevelEndPages, APopupOpenBeforeABonusPageKeepsItWaiting) {
  struct Case {
    const char* id;
    int level, bronze;
    const char* first;
    std::string close;
    const char* second;
  };
  const Case cases[] = {
      {"character popup, then the bronze page", 3, 2, kCharacterPopup,
       std::string(kCharacterPopup) + "/CharacterPopupPanel/CharacterLater", kBronzePage},
      {"bronze page, then the card puzzle", 1, 2, kBronzePage, "", kCardPuzzle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    PlaySession s;
    ASSERT_TRUE(s.reachMenu());
    complete(s, c.level, c.bronze);
    ASSERT_TRUE(s.active(c.first));
    EXPECT_FALSE(s.active(c.second)) << "opened under the page already open";
    if (c.close.empty()) {
      revealThree(s);
      ASSERT_TRUE(s.click(kBronzeClaim));
      s.step(1.2);
    } else {
      ASSERT_TRUE(s.click(c.close));
      s.step(0.1);
    }
    EXPECT_FALSE(s.active(c.first));
    EXPECT_TRUE(s.active(c.second));
  }
}

// The double reward: paid once, the control goes dead, and the page's coin
// label and count-up show the doubled amount.
TEST(LevelEndPages, TheDoubleRewardIsShownAtOnceAndPaysOnce) {
  PlaySession s;
  ASSERT_TRUE(s.reachMenu());
  s.d().send({{"op", "ads"}, {"available", false}});  // granted at once
  const int price = s.price(0);
  complete(s, 0, 0);
  ASSERT_TRUE(s.active(kComplete));
  ASSERT_TRUE(s.click(std::string(kCharacterPopup) + "/CharacterPopupPanel/CharacterLater"));
  ASSERT_TRUE(s.click(kDoubleReward));
  s.d().step(1);
  EXPECT_EQ(s.pref("Coins"), 2 * price);
  EXPECT_EQ(s.text(kMenuCoins), std::to_string(2 * price));
  EXPECT_EQ(s.d().find(kDoubleReward)["interactable"], false) << "the control stays live";
  s.click(kDoubleReward);
  s.call("UIManager", "UIManager", "twoXRewards");
  EXPECT_EQ(s.pref("Coins"), 2 * price) << "paid twice";
  s.step(5);
  EXPECT_EQ(s.text(kCountUp), "+" + std::to_string(2 * price));
}

// The bronze page pays its prizes while the completion page is under it:
// once it closes, the completion page's coin label shows the store's amount.
TEST(LevelEndPages, TheCoinLabelFollowsTheBronzePrizes) {
  PlaySession s;
  ASSERT_TRUE(s.reachMenu());
  complete(s, 1, 2, 100);
  ASSERT_TRUE(s.active(kBronzePage));
  revealThree(s);
  ASSERT_GT(s.pref("Coins"), 100 + s.price(1));
  ASSERT_TRUE(s.click(kBronzeClaim));
  s.step(1.2);
  EXPECT_EQ(s.text(kMenuCoins), std::to_string(s.pref("Coins")));
}

// A claimed mission: the coins are shown and the next mission's bar shows
// the next mission's progress, not the full bar of the one just paid.
TEST(LevelEndPages, AClaimedMissionShowsTheNextMissionsProgress) {
  PlaySession s;
  ASSERT_TRUE(s.reachMenu());
  ASSERT_TRUE(s.restartWith({{"CurrentLevel", 3}, {"Coins", 0}}));  // "Complete 3 levels" is met
  ASSERT_TRUE(s.active("MissionsCanvas/PageMissions"));
  const std::string claim = pathOf(s, "MLevelsClaim");
  ASSERT_TRUE(s.active(claim));
  ASSERT_TRUE(s.click(claim));
  s.d().step(1);
  EXPECT_EQ(s.text(kMenuCoins), std::to_string(s.pref("Coins")));
  const json required = s.get("MissionsCanvas/LevelMissions", "Missions", "_missions_1[1].missionGoal.RequiredAmount");
  ASSERT_GT(required.get<int>(), 3);
  const double fill = s.d().find(pathOf(s, "MLevelsBar"))["fill"].get<double>();
  EXPECT_NEAR(fill, 3.0 / required.get<int>(), 1e-4) << "the bar of the next mission";
}

// An owned theme other than the default, stored as the applied one: going
// to the character shop and back keeps it on the belt.
TEST(LevelEndPages, TheChosenThemeStaysAfterTheShop) {
  PlaySession s;
  ASSERT_TRUE(s.reachMenu());
  ASSERT_TRUE(s.restartWith({{"Theme2", 1}, {"Theme", 2}}));
  const std::string decor = "ThemeDecorations/Theme";
  ASSERT_TRUE(s.active(decor + "2Decor"));
  ASSERT_TRUE(s.click("MenuCanvas/Menu/MenuRow/Shop"));
  s.step(0.5);
  ASSERT_TRUE(s.click("ShopCanvas/pageShop/Game"));
  s.step(0.5);
  EXPECT_TRUE(s.active(decor + "2Decor"));
  EXPECT_FALSE(s.active(decor + "0Decor")) << "the default theme came back after the shop";
  ASSERT_TRUE(s.start());
  EXPECT_TRUE(s.active(decor + "2Decor"));
}

}  // namespace
