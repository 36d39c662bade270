// The bronze reward page: three reveals (stars in turn, each prize paid a
// second after its press, the claim shown after the third), a fourth press
// that reveals nothing, and the claim that restarts the counts and closes
// the page.
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/animator.h"
#include "engine/recorder.h"
#include "engine/ui.h"
#include "motion/TweenScale.h"
#include "shop/CheckClaimButton.h"
#include "shop/FreeRewards.h"
#include "state/GameManager.h"

namespace {

// A page with four coin buttons, of which three may be revealed. Each button carries its own
// FreeRewards, while CheckClaimButton on the page holds the stars, the flying coins and the claim;
// the static ClickCount links the buttons to each other.
class BronzePageTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    FreeRewards::ClickCount = 0;  // lives for the whole run, like the game's
    for (const char* clip : {"click", "coins"}) engine.assets().add("clip", clip, {{"length", 0.1}});
    for (const char* s : {"gem", "star"}) engine.assets().add("sprite", s, {{"size", {80, 80}}});
    std::string buttons, coins, ids;
    for (int k = 1; k <= 4; ++k) {
      const std::string b = "m" + std::to_string(k);
      // Round k = 2 builds button m2 at x = 200 with the children m2coin, m2prize and m2value. The
      // tests rebuild these ids from the number, so the suffixes must stay in step. Prize index 0
      // is the gem worth 25, index 1 the star worth 50.
      buttons += R"(,{"id":")" + b + R"(","position":[)" + std::to_string(100 * k) + R"(,300,0],"components":[
        {"type":"Button","onClick":[{"target":")" + b + R"(","component":"FreeRewards","method":"OnMyButtonClick1"}]},
        {"type":"FreeRewards","Coin":")" + b + R"(coin","fruit":")" + b + R"(prize","CoinsText":")" + b + R"(value",
         "myfruits":[{"Myfruits":"gem","Fruits":25},{"Myfruits":"star","Fruits":50}]}],
        "children":[{"id":")" + b + R"(coin","components":[{"type":"Image"},{"type":"Animator","enabled":false}]},
                    {"id":")" + b + R"(prize","components":[{"type":"Image","enabled":false}]},
                    {"id":")" + b + R"(value","components":[{"type":"Label"}]}]})";
    }
    // Eight coins, the most that one reveal can send. They start inactive, so the number of active
    // ones is the number flying.
    for (int k = 0; k < 8; ++k) {
      coins += R"(,{"id":"c)" + std::to_string(k) + R"(","active":false})";
      ids += std::string(k ? "," : "") + "\"c" + std::to_string(k) + "\"";
    }
    std::string stars;
    // A star begins at scale 0 with its tween disabled; enabling the tween is what makes it pop.
    for (int k = 1; k <= 3; ++k)
      stars += R"(,{"id":"star)" + std::to_string(k) + R"(","scale":[0,0,1],"components":[{"type":"TweenScale","enabled":false,"startOnEnable":true,"duration":0.3,"endScale":[1,1,1]}]})";
    // Stars, buttons and coins each begin with a comma, so they continue the page's children after
    // the claim button. The page's own tween shrinks it to 0 when enabled, which is the closing
    // animation.
    addScene("menu", R"({"objects":[
      {"id":"sound","components":[{"type":"SoundManager"}]},
      {"id":"ui","components":[{"type":"UIManager","ButtonClick":"click","CoinsAnim":"coins","PuzzleGame":"page"}]},
      {"id":"page","components":[
         {"type":"CheckClaimButton","AllCoins":[)" + ids + R"(],"Target":"wallet","TotalCoins":"wallet",
          "Star1":"star1","Star2":"star2","Star3":"star3","ClaimButton":"claim","ClaimPage":"page"},
         {"type":"TweenScale","enabled":false,"startOnEnable":true,"duration":0.5,"endScale":[0,0,1]}],
       "children":[{"id":"wallet","position":[300,700,0],"components":[{"type":"Label"}]},
                   {"id":"claim","components":[{"type":"Button","onClick":[{"target":"page","component":"CheckClaimButton","method":"ClaimButtonAction"}]}]})" +
                stars + buttons + coins + "]}]}");
    // Called with a value these functions store it, without one they read it. They are set before
    // start(), so the wallet label shows 100 from the first frame and the claim has a non-zero
    // Bronze to reset.
    GameManager::TotalCoins(100);
    GameManager::Bronze(3);
    ASSERT_TRUE(start());
    step();
  }
  engine::Button* button(int k) { return component<engine::Button>("m" + std::to_string(k)); }
  // The tween stays enabled after its 0.3 s are over, so a star popped by an earlier press still
  // counts at the later ones.
  bool starPopped(int k) { return component<TweenScale>("star" + std::to_string(k))->isEnabled(); }
  bool active(const std::string& id) { return find(id)->activeSelf(); }
  int flying() {
    int n = 0;
    for (int k = 0; k < 8; ++k) n += active("c" + std::to_string(k)) ? 1 : 0;
    return n;
  }
};

TEST_F(BronzePageTest, ThreeRevealsPayTheirPrizesAndBringTheClaim) {
  EXPECT_FALSE(active("claim"));
  EXPECT_EQ(component<engine::Label>("wallet")->text, "100");
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(active("m" + std::to_string(k) + "value")) << k;

  struct Reveal {
    int button;
    int prize;  // scripted draw: index into the button's prizes
    int coins;  // scripted draw: coins that fly
    int value;
    const char* sprite;
  };
  int wallet = 100;
  // The buttons are pressed as 2, 4, 1, so the stars can only be following the number of presses
  // and not the button. The wallet goes 100, 125, 175, 225.
  const Reveal reveals[] = {{2, 0, 5, 25, "gem"}, {4, 1, 8, 50, "star"}, {1, 1, 6, 50, "star"}};
  for (std::size_t r = 0; r < std::size(reveals); ++r) {
    const Reveal& c = reveals[r];
    SCOPED_TRACE("press " + std::to_string(r + 1));
    const std::string b = "m" + std::to_string(c.button);
    ASSERT_TRUE(button(c.button)->click());
    EXPECT_EQ(FreeRewards::ClickCount, static_cast<int>(r) + 1);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(starPopped(s), s <= static_cast<int>(r) + 1) << "star " << s;
    EXPECT_FALSE(button(c.button)->interactable);
    EXPECT_TRUE(component<engine::Animator>(b + "coin")->isEnabled()) << "the reveal animation plays";
    // The claim comes with the third press itself, a second before that press pays its prize.
    EXPECT_EQ(active("claim"), r == 2);
    EXPECT_EQ(GameManager::TotalCoins(), wallet) << "nothing is paid before the reveal";

    // Scripted after the click because the draws are made at the reveal. The order matters: the
    // prize index is drawn first, then the number of coins.
    engine.random().scriptInts({c.prize, c.coins});
    stepSeconds(1.0f);
    wallet += c.value;
    EXPECT_EQ(GameManager::TotalCoins(), wallet);
    EXPECT_EQ(component<engine::Label>("wallet")->text, std::to_string(wallet));
    EXPECT_FALSE(component<engine::Image>(b + "coin")->isEnabled()) << "the coin vanishes";
    EXPECT_FALSE(component<engine::Animator>(b + "coin")->isEnabled());
    EXPECT_TRUE(component<engine::Image>(b + "prize")->isEnabled());
    EXPECT_EQ(component<engine::Image>(b + "prize")->sprite->name(), c.sprite);
    EXPECT_TRUE(active(b + "value"));
    EXPECT_EQ(component<engine::Label>(b + "value")->text, std::to_string(c.value));
    EXPECT_EQ(flying(), c.coins) << "5 to 8 coins fly, unrelated to the value";
    EXPECT_EQ(engine.recorder().ofKind("oneshot").back().fields["clip"], "coins");
    // Gives the coins time to become inactive again. Otherwise the third reveal, with 6 coins,
    // would still count some of the 8 from the second.
    stepSeconds(1.6f);
  }

  // The click itself is accepted and counted, but it starts no reveal: the button stays usable and
  // after the usual second nothing has been paid.
  ASSERT_TRUE(button(3)->click());
  EXPECT_EQ(FreeRewards::ClickCount, 4);
  EXPECT_TRUE(button(3)->interactable) << "a fourth coin stays closed";
  EXPECT_FALSE(component<engine::Animator>("m3coin")->isEnabled());
  stepSeconds(1.2f);
  EXPECT_EQ(GameManager::TotalCoins(), wallet);
  EXPECT_FALSE(active("m3value"));
}

TEST_F(BronzePageTest, TheClaimRestartsTheCountsAndClosesThePageASecondLater) {
  // All three presses fall in the same frame, so their reveals overlap and must still each be
  // carried out.
  for (int k = 1; k <= 3; ++k) ASSERT_TRUE(button(k)->click());
  stepSeconds(1.1f);
  // Read after the reveals have paid. The draws are not scripted in this test, so the total is
  // compared with itself rather than with a fixed number.
  const int wallet = GameManager::TotalCoins();
  ASSERT_TRUE(component<engine::Button>("claim")->click());
  EXPECT_EQ(GameManager::Bronze(), 0);
  EXPECT_EQ(FreeRewards::ClickCount, 0);
  EXPECT_EQ(GameManager::TotalCoins(), wallet) << "the claim itself pays nothing";
  EXPECT_TRUE(component<TweenScale>("page")->isEnabled()) << "the closing animation";
  // The two steps bracket the one-second delay: still open at 0.95 s, closed at 1.05 s. The 0.5 s
  // tween has ended well before, so it is not what closes the page.
  stepSeconds(0.95f);
  EXPECT_TRUE(active("page"));
  stepSeconds(0.1f);
  EXPECT_FALSE(active("page"));
}

TEST_F(BronzePageTest, ThePressCountOutlivesAReload) {
  ASSERT_TRUE(button(1)->click());
  ASSERT_TRUE(button(2)->click());
  // Loading the same scene builds new buttons, but the count is static and stays at 2, so a single
  // press afterwards is the third.
  engine.loadScene(0);
  step();
  EXPECT_EQ(FreeRewards::ClickCount, 2);
  EXPECT_TRUE(button(1)->interactable) << "the buttons belong to the scene";
  ASSERT_TRUE(button(1)->click());
  EXPECT_TRUE(active("claim")) << "the third press of the run brings the claim";
}

}  // namespace
