// The card puzzle's countdown: the 15-second bar, the time-up popup only
// while cards remain, the skip, and the claim that pays 30 once and reloads
// the menu 1.5 s later.
#include "shop/Countdown.h"

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/recorder.h"
#include "engine/ui.h"
#include "puzzle/CardGameManager.h"
#include "state/GameManager.h"

namespace {

// Each test opens the inactive panel with a chosen number of cards left, then lets time pass or
// calls a control directly. Results are read from the labels, the bar and the popup, and from the
// sounds and scene loads kept by the recorder. The countdown pointer stays null until openPanel
// has run, so that call comes first.
class CountdownTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    engine.assets().add("clip", "pop", {{"length", 0.1}});
    std::string coins, ids;
    for (int k = 0; k < 8; ++k) {
      coins += R"(,{"id":"c)" + std::to_string(k) + R"(","active":false})";
      ids += std::string(k ? "," : "") + "\"c" + std::to_string(k) + "\"";
    }
    addScene("menu", R"({"objects":[
      {"id":"sound","components":[{"type":"SoundManager"}]},
      {"id":"gpm","components":[{"type":"GamePlayManager","popup":"pop"}]},
      {"id":"cards","components":[{"type":"_CardGameManager"}]},
      {"id":"panel","active":false,"components":[{"type":"Countdown","countdownImage":"bar","Popup":"timeUp",
         "TotalCoinsText":"wallet","ClimButton":"claim","AllCoins":[)" + ids + R"(],"Target":"wallet"}],
       "children":[{"id":"bar","components":[{"type":"Image"}]},{"id":"timeUp","active":false},
                   {"id":"wallet","position":[400,900,0],"components":[{"type":"Label"}]},
                   {"id":"claim","position":[270,200,0],"components":[{"type":"Button"}]})" + coins + "]}]}");
    // The reloads are expected at index 1, so a second scene follows "menu".
    addScene("next", R"({"objects":[]})");
    // Set before start, so the wallet label has 40 to show when the panel opens.
    GameManager::TotalCoins(40);
    ASSERT_TRUE(start());
    step();
  }
  // The card count is set before activation, so the countdown runs with it from its first frame.
  void openPanel(int cardsLeft) {
    CardGameManager::Instance->cardLeft = cardsLeft;
    find("panel")->setActive(true);
    step();
    countdown = component<Countdown>("panel");
  }
  // Counts one-shots of any clip; "pop" is the only clip registered here.
  std::size_t pops() { return engine.recorder().ofKind("oneshot").size(); }
  std::vector<engine::RecordedEvent> loads() { return engine.recorder().ofKind("scene.load"); }
  Countdown* countdown = nullptr;
};

TEST_F(CountdownTest, TimeRunsOutAfterFifteenSecondsWithCardsLeft) {
  openPanel(4);
  EXPECT_EQ(component<engine::Label>("wallet")->text, "40");
  stepSeconds(7.5f);
  EXPECT_NEAR(component<engine::Image>("bar")->fillAmount(), 0.5f, 0.01f);
  // 14.9 s in total, just short of the limit; the next 0.2 s crosses it.
  stepSeconds(7.4f);
  EXPECT_FALSE(find("timeUp")->activeSelf());
  EXPECT_EQ(pops(), 0u);
  stepSeconds(0.2f);
  EXPECT_TRUE(find("timeUp")->activeSelf());
  EXPECT_EQ(pops(), 1u);
  stepSeconds(5.f);
  EXPECT_EQ(pops(), 1u) << "one check at the end";
}

TEST_F(CountdownTest, NoCardsLeftMeansNoPopup) {
  openPanel(0);
  stepSeconds(16.f);
  EXPECT_FALSE(find("timeUp")->activeSelf());
  EXPECT_EQ(pops(), 0u);
  // With 0.5 at half time, this shows that the bar fills up rather than draining.
  EXPECT_NEAR(component<engine::Image>("bar")->fillAmount(), 1.f, 0.01f) << "full when time is up";
}

TEST_F(CountdownTest, TheClaimPaysOnceAndReloadsTheMenuLater) {
  openPanel(0);
  countdown->ClaimButton();
  EXPECT_FALSE(component<engine::Button>("claim")->interactable) << "the claim control locks";
  // Bypasses the locked button, so the method itself must refuse: 40 + 30 = 70, where a second
  // payment would give 100.
  countdown->ClaimButton();  // a direct call before the reload
  EXPECT_EQ(GameManager::TotalCoins(), 70);
  EXPECT_EQ(pops(), 1u);
  int flying = 0;
  for (int k = 0; k < 8; ++k) flying += find("c" + std::to_string(k))->activeSelf() ? 1 : 0;
  EXPECT_EQ(flying, 6);
  stepSeconds(1.45f);
  // 1.45 s has passed; the next 0.1 s takes it over 1.5 s, and two claims must still give one
  // load.
  EXPECT_TRUE(loads().empty());
  stepSeconds(0.1f);
  ASSERT_EQ(loads().size(), 1u);
  EXPECT_EQ(loads()[0].fields["index"], 1);
}

TEST_F(CountdownTest, SkipLeavesAtOnce) {
  openPanel(3);
  countdown->SkipButton();
  EXPECT_EQ(pops(), 1u);
  // No step comes between, so the load is requested inside SkipButton itself.
  ASSERT_EQ(loads().size(), 1u);
  EXPECT_EQ(loads()[0].fields["index"], 1);
  EXPECT_EQ(GameManager::TotalCoins(), 40);
}

}  // namespace
