// The character shop: the first look, browsing without wrap-around, buying
// with exactly the price and one coin short, selecting, and leaving with the
// chosen model equipped.
#include "shop/Shop.h"

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/animator.h"
#include "engine/recorder.h"
#include "engine/ui.h"
#include "gameplay/GamePlayManager.h"
#include "state/GameManager.h"

namespace {

// The tests work the shop through ShowShop and through onbuttonClick, which picks its action from
// a control's name. SetUp only describes the scene; open() starts it, so a test can first store
// coins or unlock keys for the shop to find. Outcomes are read from active flags, label texts, the
// selected picture, saved integers and the recorded sounds. Where only later sounds matter, a test
// notes the event count first and looks from that mark onwards.
constexpr int kPrices[] = {0, 300, 600, 1000};

class ShopTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    for (const char* clip : {"click", "back", "pop", "unlock", "bought"})
      engine.assets().add("clip", clip, {{"length", 0.1}});
    // "using" is 200 wide and the others 260, so a select button that kept the wrong size would be
    // noticed.
    for (const char* s : {"using", "choose", "pic0", "pic1", "pic2", "pic3"})
      engine.assets().add("sprite", s, {{"size", {std::string(s) == "using" ? 200 : 260, 96}}});
    // Two sets of models: play0 to play3 are the ones used in the game, each with an Animator on a
    // child, and show0 to show3 are the ones displayed in the shop.
    std::string players, models;
    for (int i = 0; i < 4; ++i) {
      players += std::string(i ? "," : "") + R"({"id":"play)" + std::to_string(i) + R"(","children":[{"id":"anim)" +
                 std::to_string(i) + R"(","components":[{"type":"Animator"}]}]})";
      models += std::string(i ? "," : "") + R"({"id":"show)" + std::to_string(i) + "\"}";
    }
    // The camera starts in the same pose as gamePose, so leaving the shop must bring it back to
    // these numbers. The Shop component sits outside ShopUI, which starts inactive, so
    // Shop.instance exists while the page is closed.
    addScene("menu", R"({"objects":[
      {"id":"camera","position":[-10,5,0],"rotation":[28,90,0],"components":[{"type":"Camera"}]},
      {"id":"shopPose","position":[-6,3,30],"rotation":[24,90,0]},
      {"id":"gamePose","position":[-10,5,0],"rotation":[28,90,0]},
      {"id":"sound","components":[{"type":"SoundManager","ButtonClick":"click","BackClick":"back"}]},
      {"id":"gpm","components":[{"type":"GamePlayManager","Players":["play0","play1","play2","play3"],"popup":"pop"}]},
      )" + players + "," +
                         models + R"(,
      {"id":"MenuCoins","components":[{"type":"Label"}]},
      {"id":"ui","components":[{"type":"UIManager","TotalCoins":"MenuCoins","UnlockItem":"unlock"}]},
      {"id":"Menu"},
      {"id":"Start","components":[{"type":"Button","interactable":false}]},
      {"id":"ShopUI","active":false,"children":[
        {"id":"price","components":[{"type":"Label"}]},
        {"id":"coins","components":[{"type":"Label"}]},
        {"id":"name","components":[{"type":"Label"}]},
        {"id":"buy"},
        {"id":"select","components":[{"type":"RectTransform"},{"type":"Image"}]},
        {"id":"popup","active":false,"children":[{"id":"popupPic","components":[{"type":"RectTransform"},{"type":"Image"}]}]},
        {"id":"cheer","active":false}]},
      {"id":"fade","active":false},
      {"id":"Shop","components":[{"type":"Shop","Camera":"camera","Shoptarget":"shopPose","StaticCamera":"gamePose",
        "Players":["show0","show1","show2","show3"],"ShopUI":"ShopUI","MenuUi":"Menu","Prices":[0,300,600,1000],
        "PriceText":"price","BuyBtn":"buy","SelectButton":"select","UnlockSound":"bought","totalCoins":"coins",
        "Popup":"popup","Celebration":"cheer","popUpImage":"popupPic","PopupSprites":["pic0","pic1","pic2","pic3"],"StartButton":"Start",
        "PlayerName":"name","Playernames":["Chef","Robot","Ninja","Bear"],"FadeImage":"fade",
        "usingSprite":"using","SelectedSprite":"choose"}]}
    ]})");
  }
  // Kept out of SetUp because the wallet and the unlock keys have to be in place before the scene
  // starts.
  void open() {
    ASSERT_TRUE(start());
    step();
    shop = Shop::instance.get();
    ASSERT_NE(shop, nullptr);
  }
  bool active(const std::string& id) { return find(id)->activeSelf(); }
  std::string text(const std::string& id) { return component<engine::Label>(id)->text; }
  std::string selectPicture() {
    const engine::Sprite* s = component<engine::Image>("select")->sprite;
    return s ? s->name() : "<none>";
  }
  // Returns the indices rather than a count, so one comparison proves both that a single model
  // shows and that it is the right one.
  std::vector<int> shownModels(const char* prefix) {
    std::vector<int> on;
    for (int i = 0; i < 4; ++i)
      if (active(prefix + std::to_string(i))) on.push_back(i);
    return on;
  }
  // The argument is a position in the recorder's full event list, not among the one-shots alone.
  std::vector<std::string> clipsSince(std::size_t from) {
    std::vector<std::string> out;
    for (const auto& e : engine.recorder().ofKind("oneshot", from)) out.push_back(e.fields["clip"].get<std::string>());
    return out;
  }
  Shop* shop = nullptr;
};

TEST_F(ShopTest, TheFirstRunShowsCharacterZeroInUse) {
  open();
  EXPECT_EQ(shownModels("show"), std::vector<int>{0});
  EXPECT_EQ(text("name"), "Chef");
  EXPECT_EQ(text("price"), "0");
  // Nothing was saved beforehand, so character 0 counts as owned without an unlock key.
  EXPECT_FALSE(active("buy"));
  EXPECT_TRUE(active("select"));
  EXPECT_EQ(selectPicture(), "using");
  EXPECT_FLOAT_EQ(component<engine::RectTransform>("select")->size.x, 200.f) << "resized to the picture";
}

TEST_F(ShopTest, BrowsingStopsAtBothEndsAndShowsLockedCharactersForSale) {
  GameManager::TotalCoins(450);
  open();
  // Taken after opening, so only sounds from the presses below are compared.
  const std::size_t mark = engine.recorder().events().size();
  shop->onbuttonClick("Previous");
  EXPECT_EQ(shop->selectedplayer, 0);
  EXPECT_EQ(shownModels("show"), std::vector<int>{0});
  struct Step {
    int selected;
    const char* name;
    int price;
  };
  for (const Step& s : {Step{1, "Robot", 300}, Step{2, "Ninja", 600}, Step{3, "Bear", 1000}}) {
    shop->onbuttonClick("Next");
    EXPECT_EQ(shop->selectedplayer, s.selected);
    EXPECT_EQ(shownModels("show"), std::vector<int>{s.selected});
    EXPECT_EQ(text("name"), s.name);
    EXPECT_EQ(text("price"), std::to_string(s.price));
    EXPECT_EQ(text("coins"), "450");
    // Buy depends on the lock and not on the wallet: with 450 coins it shows for Robot at 300 and
    // also for Ninja at 600.
    EXPECT_TRUE(active("buy")) << s.name;
    EXPECT_FALSE(active("select")) << s.name;
  }
  shop->onbuttonClick("Next");
  EXPECT_EQ(shop->selectedplayer, 3) << "no wrap-around at the last character";
  EXPECT_EQ(shownModels("show"), std::vector<int>{3});
  // One Previous at the start, three Next that move and one Next at the end make five.
  EXPECT_EQ(clipsSince(mark), std::vector<std::string>(5, "click")) << "every press clicks, also at the ends";
}

TEST_F(ShopTest, NamesOtherThanTheSixControlsDoNothing) {
  open();
  // Matching is exact: a different case or a trailing space is enough to be ignored, with no click
  // sound either.
  for (const char* name : {"next", "NEXT", "Next ", "", "Bolo", "Shop2"}) shop->onbuttonClick(name);
  EXPECT_EQ(shop->selectedplayer, 0);
  EXPECT_TRUE(engine.recorder().ofKind("oneshot").empty());
}

TEST_F(ShopTest, BuyingWithExactlyThePriceUnlocksAndEquips) {
  GameManager::TotalCoins(300);
  open();
  shop->onbuttonClick("Next");
  const std::size_t mark = engine.recorder().events().size();
  shop->onbuttonClick("Buy");
  EXPECT_EQ(GameManager::TotalCoins(), 0);
  // The default of -1 tells a missing key from one stored as 0.
  EXPECT_EQ(engine.prefs().getInt("Character1", -1), 1);
  EXPECT_EQ(GameManager::CurrentPlayer(), 1);
  // The menu and the shop have separate wallet labels, and a purchase must refresh both.
  EXPECT_EQ(text("MenuCoins"), "0");
  EXPECT_EQ(text("coins"), "0");
  EXPECT_FALSE(active("buy"));
  EXPECT_TRUE(active("select"));
  // The new character is already current, yet the button keeps "choose" until the shop is redrawn
  // by browsing away and back, as checked at the end.
  EXPECT_EQ(selectPicture(), "choose");
  // The order counts: UIManager's UnlockItem clip comes first, then the shop's own UnlockSound.
  EXPECT_EQ(clipsSince(mark), (std::vector<std::string>{"unlock", "bought"}));
  EXPECT_TRUE(active("cheer")) << "a purchase is celebrated";
  EXPECT_FALSE(engine.prefs().hasKey("Character0"));
  shop->onbuttonClick("Next");
  shop->onbuttonClick("Previous");
  EXPECT_EQ(selectPicture(), "using") << "back on the character in use";
}

TEST_F(ShopTest, OneCoinShortShowsThePopupAndChangesNothing) {
  GameManager::TotalCoins(599);
  open();
  shop->onbuttonClick("Next");
  shop->onbuttonClick("Next");
  const std::size_t mark = engine.recorder().events().size();
  // A copy taken after browsing, so any difference found later must come from the Buy press.
  const auto before = engine.prefs().ints();
  shop->onbuttonClick("Buy");
  EXPECT_TRUE(active("popup"));
  // The picture follows the character being browsed: index 2 gives "pic2".
  EXPECT_EQ(component<engine::Image>("popupPic")->sprite->name(), "pic2");
  const auto shots = engine.recorder().ofKind("oneshot", mark);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].fields["clip"], "pop");
  EXPECT_FLOAT_EQ(shots[0].fields["volume"].get<float>(), 0.8f);
  EXPECT_EQ(engine.prefs().ints(), before) << "wallet, unlock keys and character in use unchanged";
  EXPECT_TRUE(active("buy"));
  EXPECT_FALSE(active("cheer")) << "nothing to celebrate";
}

TEST_F(ShopTest, SelectingAndLeavingEquipsTheModelAndRestoresTheMenu) {
  // Unlocks Ninja without a purchase, so selecting can be tested with an empty wallet.
  engine.prefs().setInt("Character2", 1);
  open();
  shop->ShowShop();
  EXPECT_TRUE(active("ShopUI"));
  EXPECT_FALSE(active("Menu"));
  EXPECT_TRUE(active("fade"));
  // A reference to the live transform, so the checks after leaving read the camera's new position
  // through it.
  const engine::Transform& cam = find("camera")->transform();
  EXPECT_LT(cam.position().z - 30.f, 1e-4f);
  EXPECT_FLOAT_EQ(cam.position().x, -6.f);

  shop->onbuttonClick("Next");
  shop->onbuttonClick("Next");
  EXPECT_TRUE(active("select"));
  // Owned but not in use; pressing Select changes the picture at once, unlike a purchase.
  EXPECT_EQ(selectPicture(), "choose");
  const std::size_t mark = engine.recorder().events().size();
  shop->onbuttonClick("Select");
  EXPECT_EQ(GameManager::CurrentPlayer(), 2);
  EXPECT_EQ(selectPicture(), "using");
  shop->onbuttonClick("Game");
  EXPECT_EQ(shownModels("play"), std::vector<int>{2});
  // Equipping also hands the game the Animator found on the chosen model's child, so the right
  // character is animated.
  EXPECT_EQ(GamePlayManager::Instance->PlayerAnim.get(), component<engine::Animator>("anim2"));
  EXPECT_TRUE(active("Menu"));
  EXPECT_FALSE(active("ShopUI"));
  // The scene authors Start as not interactable, so this passes only if leaving the shop enables
  // it.
  EXPECT_TRUE(component<engine::Button>("Start")->interactable);
  EXPECT_FLOAT_EQ(cam.position().x, -10.f);
  EXPECT_FLOAT_EQ(cam.position().z, 0.f);
  // Select reuses the purchase clip; only leaving plays "back".
  EXPECT_EQ(clipsSince(mark), (std::vector<std::string>{"bought", "back"}));
}

TEST_F(ShopTest, LeavingOnALockedCharacterKeepsTheOneInUse) {
  open();
  shop->ShowShop();
  shop->onbuttonClick("Next");
  shop->onbuttonClick("Game");
  // Browsing moves selectedplayer only; CurrentPlayer changes through Buy or Select, so Robot,
  // still locked, is not equipped.
  EXPECT_EQ(GameManager::CurrentPlayer(), 0);
  EXPECT_EQ(shownModels("play"), std::vector<int>{0});
  shop->onbuttonClick("Shop");
  // The browsing position survives leaving and is not reset to character 0, the one in use.
  EXPECT_EQ(shop->selectedplayer, 1) << "re-entering shows the character last browsed";
  EXPECT_EQ(shownModels("show"), std::vector<int>{1});
  EXPECT_TRUE(active("buy"));
}

}  // namespace
