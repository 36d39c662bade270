// [flow][themes] The lock test on the current pick, the buy popup and
// purchase, the selection marker, and which decoration shows.
#include <gtest/gtest.h>

#include "engine/reflect_table.h"
#include "engine/ui.h"
#include "flow/flow_fixture.h"
#include "state/GameManager.h"

namespace flow_testing {
namespace {

// Covers picking, buying and showing themes, three states that change separately: the current pick
// in the UI, the ownership flag per theme, and the stored theme. A tap first tests whether the
// current pick is owned, not the theme tapped; if it is, the tap moves the pick, and if not, the
// popup sells that pick. Buying spends the coins, sets the flag and stores the theme, while the
// decoration changes only through ChangeTheme or a reload. Tests often set the pick directly to
// reach a state without the taps leading to it.
class FlowThemeTest : public FlowTest {
 protected:
  void tap(const std::string& name) { ui().OnButtonClick(name); }
  // An image without a sprite gives an empty name, so a missing preview fails a comparison instead
  // of crashing the test.
  std::string preview() {
    const engine::Sprite* s = component<engine::Image>("ThemeImage")->sprite;
    return s ? s->name() : "";
  }
  int shownDecoration() {
    int shown = -1, count = 0;
    for (int i = 0; i < 4; ++i)
      if (isShown("Decor" + std::to_string(i))) shown = i, ++count;
    return count == 1 ? shown : -count;
  }
  bool buyReady() { return component<engine::Button>("ThemeBuyButton")->interactable; }
};

TEST_F(FlowThemeTest, FromAnOwnedPickATapPicksAndTheNextTapSellsTheLockedPick) {
  startScene();
  GameManager::TotalCoins(500);
  tap("Theme2");
  EXPECT_EQ(ui().CurrentSelectedTheme, 2);
  EXPECT_EQ(text("ThemeName"), "Snow");
  EXPECT_EQ(preview(), "th2");
  EXPECT_FALSE(isShown("ThemePopup"));

  const std::size_t before = eventCount();
  // Theme 2 is now the pick and is not owned, so the same tap that picked it a moment ago opens
  // the popup.
  tap("Theme2");
  EXPECT_EQ(oneShots(before), (std::vector<std::string>{"click", "popup"}));
  EXPECT_TRUE(isShown("ThemePopup"));
  EXPECT_TRUE(buyReady());

  // A new mark leaves the sounds of the two taps out of the purchase's list.
  const std::size_t beforeBuy = eventCount();
  tap("ThemeBuy");
  EXPECT_EQ(oneShots(beforeBuy), (std::vector<std::string>{"click", "unlockitem"}));
  // Snow costs 100, so 500 becomes 400.
  EXPECT_EQ(GameManager::TotalCoins(), 400);
  EXPECT_EQ(text("MenuCoins"), "400");
  EXPECT_EQ(prefs().getInt("Theme2", 0), 1);
  EXPECT_EQ(GameManager::CurrentTheme(), 2);
  EXPECT_FALSE(isShown("ThemePopup"));
  EXPECT_FALSE(buyReady());
  EXPECT_EQ(shownDecoration(), 0);  // a purchase alone does not redecorate
}

TEST_F(FlowThemeTest, ALockedPickKeepsSellingItselfWhateverIsTapped) {
  startScene();
  // The scene has already started with theme 0, so owning and using theme 2 takes all three
  // writes: the flag, the stored theme and the live pick.
  prefs().setInt("Theme2", 1);
  GameManager::CurrentTheme(2);
  ui().CurrentSelectedTheme = 2;
  tap("Theme3");  // from owned theme 2: picked without a popup
  EXPECT_EQ(ui().CurrentSelectedTheme, 3);
  EXPECT_FALSE(isShown("ThemePopup"));
  // With a locked pick, ChangeTheme falls back to the stored theme, 2.
  ui().ChangeTheme();  // leaving the shop: theme 3 is not owned
  EXPECT_EQ(shownDecoration(), 2);

  struct Case {
    const char* tapped;
    const char* name;
  };
  // Theme2 is owned in this test, yet tapping it does not move the pick, because the lock test
  // looks at theme 3.
  const Case cases[] = {{"Theme1", "Desert"}, {"Theme2", "Snow"}, {"Theme3", "Night"}};
  for (const Case& c : cases) {
    // Hidden again before each tap, so that every row has to open the popup itself.
    find("ThemePopup")->setActive(false);
    tap(c.tapped);
    EXPECT_TRUE(isShown("ThemePopup")) << c.tapped;
    EXPECT_EQ(ui().CurrentSelectedTheme, 3) << c.tapped;  // the popup sells theme 3
    EXPECT_EQ(text("ThemeName"), c.name) << c.tapped;     // the caption follows the tap
  }
}

TEST_F(FlowThemeTest, ThemeZeroIsAlwaysPickableAndShowsWithoutBeingStored) {
  startScene();
  // With a locked pick, a tap on another paid theme would open the popup. Theme 0 is the exception
  // and is picked at once.
  ui().CurrentSelectedTheme = 1;  // locked
  tap("Theme0");
  EXPECT_EQ(ui().CurrentSelectedTheme, 0);
  EXPECT_EQ(text("ThemeName"), "Meadow");
  EXPECT_EQ(preview(), "th0");
  EXPECT_FALSE(isShown("ThemePopup"));
  prefs().setInt("Theme3", 1);
  GameManager::CurrentTheme(3);
  // Decoration 0 appears while the store keeps theme 3, so showing an owned pick does not save it.
  ui().ChangeTheme();
  EXPECT_EQ(shownDecoration(), 0);
  EXPECT_EQ(GameManager::CurrentTheme(), 3);
  // An owned pick shows until the scene reloads; the reload shows the stored one.
  ASSERT_TRUE(engine.loadSceneNow(0));
  step();
  EXPECT_EQ(shownDecoration(), 3);
}

TEST_F(FlowThemeTest, TooFewCoinsLeavesEverythingAsItWas) {
  startScene();
  GameManager::TotalCoins(40);
  // Setting the locked pick directly lets a single tap open the popup.
  ui().CurrentSelectedTheme = 1;  // price 50
  tap("Theme1");
  ASSERT_TRUE(isShown("ThemePopup"));
  const std::size_t before = eventCount();
  ui().ThemeBuyBtn(7);  // the argument is ignored
  EXPECT_TRUE(oneShots(before).empty());
  EXPECT_NE(logText().find("not EnoughCoins"), std::string::npos);
  EXPECT_EQ(GameManager::TotalCoins(), 40);
  EXPECT_EQ(prefs().getInt("Theme1", 0), 0);
  EXPECT_TRUE(isShown("ThemePopup"));
  EXPECT_TRUE(buyReady());
  GameManager::TotalCoins(50);  // exactly the price suffices
  ui().ThemeBuyBtn(0);
  EXPECT_EQ(GameManager::TotalCoins(), 0);
  EXPECT_EQ(GameManager::CurrentTheme(), 1);
}

TEST_F(FlowThemeTest, MarkerMovesOnlyOntoAnOwnedPick) {
  startScene();
  engine::SceneObject* marker = find("Selected");
  // The lock test uses the current pick and not the object passed in: theme 2 is not owned here,
  // yet the marker moves onto its button because pick 0 is.
  ui().SetSelected(find("Theme2"));  // pick 0 is owned
  ASSERT_NE(marker->transform().parent(), nullptr);
  EXPECT_EQ(&marker->transform().parent()->object(), find("Theme2"));
  EXPECT_FLOAT_EQ(marker->transform().position().x, 30);
  EXPECT_FLOAT_EQ(marker->transform().position().y, 5);

  ui().CurrentSelectedTheme = 3;  // locked
  ui().SetSelected(find("Theme0"));
  EXPECT_EQ(&marker->transform().parent()->object(), find("Theme2"));

  // The buttons' reflected form names the button object.
  ui().CurrentSelectedTheme = 0;
  const engine::MethodInfo* m = ui().type().method("SetSelected");
  ASSERT_NE(m, nullptr);
  std::string error;
  // The reflected call takes its arguments as strings and finds the button object by name. A name
  // that matches nothing is reported in the log.
  m->call(ui(), {"Theme0"}, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(&marker->transform().parent()->object(), find("Theme0"));
  m->call(ui(), {"NoSuchButton"}, error);
  EXPECT_NE(logText().find("no object named \"NoSuchButton\""), std::string::npos);
}

TEST_F(FlowThemeTest, OwnershipReadsTheStoreForTheCurrentPick) {
  startScene();
  struct Case {
    int pick, stored;
    bool owned;
  };
  // Only a stored 1 counts as owned: the row with a stored 2 is still locked. Theme 0 is owned
  // without any flag.
  const Case cases[] = {{0, 0, true}, {1, 0, false}, {1, 1, true}, {2, 2, false}, {3, 1, true}};
  for (const Case& c : cases) {
    ui().CurrentSelectedTheme = c.pick;
    if (c.pick > 0) prefs().setInt("Theme" + std::to_string(c.pick), c.stored);
    EXPECT_EQ(ui().ThemeUnlocked(), c.owned) << c.pick << "/" << c.stored;
  }
  ui().CurrentSelectedTheme = 2;
  // The overload with an argument writes the flag of the current pick, so the pick must be set
  // first.
  ui().ThemeUnlocked(true);
  EXPECT_EQ(prefs().getInt("Theme2", 0), 1);
  ui().ThemeUnlocked(false);
  // The default of -1 shows that locking writes a 0 and does not remove the key.
  EXPECT_EQ(prefs().getInt("Theme2", -1), 0);
}

}  // namespace
}  // namespace flow_testing
