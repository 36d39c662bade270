// [flow][menu] The start-up sequence, the dispatch of the menu buttons by
// name and the sounds each one plays, starting a level and the ways back.
#include <gtest/gtest.h>

#include "engine/content.h"
#include "engine/recorder.h"
#include "flow/flow_fixture.h"
#include "state/GameManager.h"

namespace flow_testing {
namespace {

// Drives the menu as a player would, passing button names to OnButtonClick and reading back pages,
// captions, sounds, music and scene loads. What the menu shows at start comes from the store, so
// tests that need certain values write them before starting or reloading the scene, then step a
// frame before looking. The store outlives a scene load, which lets one test follow a flag across
// scenes but also means that each case must set or delete the keys it relies on.
class FlowMenuTest : public FlowTest {};

TEST_F(FlowMenuTest, FirstLaunchShowsTheTermsUntilAccepted) {
  startScene();
  EXPECT_TRUE(isShown("Terms"));
  ui().TermsOk();
  EXPECT_EQ(prefs().getInt("Terms", 0), 1);
  // Accepting only records consent; the control hides the panel itself.
  EXPECT_TRUE(isShown("Terms"));
  ui().OnButtonClick("Retry");
  // The load that Retry asks for takes effect on a later frame, so the active scene is read only
  // after stepping.
  step(2);
  EXPECT_EQ(engine.activeScene()->buildIndex, 1);
}

TEST_F(FlowMenuTest, StartUpWritesCaptionsAndMetersFromTheStore) {
  struct Case {
    const char* id;
    int level, power;
    bool terms;
    const char* caption;
    const char* number;
    float menuFill;
    bool ready;
  };
  // The stored level counts from 0 and the captions from 1, so index 4 reads "Level 5". Each power
  // point fills a tenth: 7 gives 0.7, while 12 would give 1.2 and is held at 1. The button is
  // ready from ten points on.
  const Case cases[] = {
      {"fresh install", 0, 0, false, "Level 1", "1", 0.f, false},
      {"seven points", 4, 7, true, "Level 5", "5", 0.7f, false},
      {"ten points", 9, 10, true, "Level 10", "10", 1.f, true},
      {"twelve points clamp", 2, 12, false, "Level 3", "3", 1.f, true},
  };
  // The cases run as successive loads of one scene, with the store
  // rewritten before each load, as a player's next visit would find it.
  build();
  ASSERT_TRUE(start());
  for (const Case& c : cases) {
    GameManager::CurrentLevel(c.level);
    GameManager::PowerUp(c.power);
    // The key has to be deleted, not just left alone: the third case stores consent, and without
    // this the fourth would inherit it and find the panel hidden.
    if (c.terms) prefs().setInt("Terms", 1);
    else prefs().deleteKey("Terms");
    ASSERT_TRUE(engine.loadSceneNow(0)) << c.id;
    step();
    EXPECT_EQ(text("LevelText"), c.caption) << c.id;
    EXPECT_EQ(text("LevelText2"), c.number) << c.id;
    EXPECT_EQ(text("LCtitle"), c.caption) << c.id;
    EXPECT_EQ(ui().CurrentLevel, c.level + 1) << c.id;
    EXPECT_FLOAT_EQ(fill("MenuFill"), c.menuFill) << c.id;
    EXPECT_FLOAT_EQ(fill("PowerFill"), c.menuFill) << c.id;
    EXPECT_EQ(component<engine::Button>("PowerButton")->interactable, c.ready) << c.id;
    EXPECT_EQ(isShown("Terms"), !c.terms) << c.id;
    EXPECT_TRUE(isShown("NoThanks")) << c.id;
    EXPECT_FALSE(isShown("LCPanel")) << c.id;
    EXPECT_FALSE(find("LFComplete")->activeSelf()) << c.id;
    EXPECT_FALSE(spawner().gamestarted) << c.id;
    EXPECT_EQ(ui().Score, 0) << c.id;
    EXPECT_EQ(text("ScoreLbl"), "0") << c.id;
  }
}

TEST_F(FlowMenuTest, StartUpShowsTheStoredThemeAndCoins) {
  build();
  // Theme and coins are stored before start(), because the decoration and the wallet caption are
  // set during start-up.
  GameManager::CurrentTheme(2);
  GameManager::TotalCoins(345);
  ASSERT_TRUE(start());
  step();
  EXPECT_FALSE(isShown("Decor0"));
  EXPECT_TRUE(isShown("Decor2"));
  EXPECT_EQ(text("MenuCoins"), "345");
  EXPECT_FLOAT_EQ(fill("Booster"), 0.f);  // authored 0.5, emptied at start
}

TEST_F(FlowMenuTest, MissionsPageOpensAtStartOnlyWhenAMissionIsDone) {
  build();
  ASSERT_TRUE(start());
  step();
  EXPECT_FALSE(isShown("PageMissions"));
  // A tracker that starts before us sets the flag; authoring it stands in.
  std::string error;
  ASSERT_TRUE(engine.content().applyOverride("UIManager/UIManager.isMissionDone=true", engine.world(), error)) << error;
  // The override changes the authored content, not the live object, so a new load is needed for
  // UIManager to start with the flag set.
  ASSERT_TRUE(engine.loadSceneNow(0));
  step();
  EXPECT_TRUE(isShown("PageMissions"));
}

TEST_F(FlowMenuTest, BoloOpensTheShopOnceAcrossOneReload) {
  startScene();
  ui().OnButtonClick("Bolo");
  // The default of -1 tells a missing key apart from a stored 0. The button stores 1 and leaves
  // for scene 1; the next start of scene 0 sets it back to 0, so the request is used up by one
  // visit.
  EXPECT_EQ(prefs().getInt("Bolo", -1), 1);
  EXPECT_TRUE(oneShots().empty());
  step(2);
  EXPECT_EQ(engine.activeScene()->buildIndex, 1);
  ASSERT_TRUE(engine.loadSceneNow(0));
  step();
  EXPECT_EQ(prefs().getInt("Bolo", -1), 0);
}

TEST_F(FlowMenuTest, EveryButtonNamePlaysItsSoundsInOrderAndOpensItsPage) {
  struct Case {
    const char* name;
    std::vector<std::string> clips;  // one-shots in order
    const char* page;                // shown afterwards (or "")
    bool pageShown;
  };
  // An empty page means that no page is checked. Rows with a wrong-case name expect silence and a
  // page that stays hidden. Theme2 only clicks, with no popup sound, because the pick before the
  // tap is theme 0, which is owned.
  const Case cases[] = {
      {"Start", {}, "IngameUI", true},
      {"Shop", {"click", "sm_click"}, "PageShop", true},
      {"Missions", {"click", "popup"}, "PageMissions", true},
      {"Settings", {"click", "popup"}, "PageSetting", true},
      {"CloseS", {"click", "sm_back"}, "PageSetting", false},
      {"CloseM", {"click", "sm_back"}, "PageMissions", false},
      {"Rate", {}, "", false},
      {"Theme0", {"click"}, "", false},
      {"Theme2", {"click"}, "", false},
      {"ThemeBuy", {"click", "unlockitem"}, "", false},  // theme 0 costs 0
      {"start", {}, "IngameUI", false},   // case matters
      {"SHOP", {}, "PageShop", false},
      {"Nowhere", {}, "", false},
      {"", {}, "", false},
  };
  build();
  ASSERT_TRUE(start());
  for (const Case& c : cases) {
    // A new load per case closes whatever the previous button opened, so a page seen afterwards
    // was opened by this button.
    ASSERT_TRUE(engine.loadSceneNow(0)) << c.name;
    step();
    // Both pages are opened by hand first; on a fresh scene they are already hidden and a close
    // that did nothing would pass.
    if (std::string(c.name).rfind("Close", 0) == 0) {
      find("PageSetting")->setActive(true);
      find("PageMissions")->setActive(true);
    }
    // Taken after the load, so sounds from start-up are not counted as the button's.
    const std::size_t before = eventCount();
    ui().OnButtonClick(c.name);
    EXPECT_EQ(oneShots(before), c.clips) << c.name;
    if (*c.page) {
      EXPECT_EQ(isShown(c.page), c.pageShown) << c.name;
    }
  }
}

TEST_F(FlowMenuTest, SoundOffSilencesEveryButton) {
  startScene();
  GameManager::Sound(false);
  const std::size_t before = eventCount();
  for (const char* name : {"Shop", "Missions", "Settings", "CloseS", "CloseM", "Theme1", "ThemeBuy"})
    ui().OnButtonClick(name);
  EXPECT_TRUE(oneShots(before).empty());
  EXPECT_TRUE(isShown("PageShop"));  // the pages still open
}

TEST_F(FlowMenuTest, StartSwitchesToPlayAndFeedsTheBelt) {
  startScene();
  const std::size_t before = eventCount();
  ui().OnButtonClick("Start");
  EXPECT_TRUE(isShown("IngameUI"));
  EXPECT_FALSE(isShown("Menu"));
  EXPECT_FALSE(isShown("CoinPanel"));
  EXPECT_TRUE(spawner().gamestarted);
  // The belt is fed by a scheduled call, so right after the press the test looks for it waiting
  // and not for an object on the belt.
  EXPECT_TRUE(spawner().isCallPending("SpawnBeltObject"));
  std::vector<std::string> music;
  for (std::size_t i = before; i < engine.recorder().events().size(); ++i) {
    const auto& e = engine.recorder().events()[i];
    // A stop event carries no clip, so the fallback "" leaves "music.stop " with its trailing
    // space, which the comparison below includes.
    if (e.kind.rfind("music.", 0) == 0) music.push_back(e.kind + " " + e.fields.value("clip", "") );
  }
  ASSERT_EQ(music.size(), 2u);
  EXPECT_EQ(music[0], "music.stop ");
  EXPECT_EQ(music[1], "music.play ingame");
  // The play event must be the very last one recorded. A missing volume falls back to 0 and fails.
  EXPECT_FLOAT_EQ(engine.recorder().events().back().fields.value("volume", 0.f), 1.f);
}

TEST_F(FlowMenuTest, RateOpensTheStorePageAndRetryReloads) {
  startScene();
  ui().OnButtonClick("Rate");
  const auto urls = engine.recorder().ofKind("open_url");
  ASSERT_EQ(urls.size(), 1u);
  // Only the start of the address is compared; the package id after it is left open.
  EXPECT_EQ(urls[0].fields["url"].get<std::string>().rfind("market://details?id=", 0), 0u);
  ui().OnButtonClick("Retry");
  // Read over the whole recording, so it also proves that Rate played nothing before Retry's
  // click.
  EXPECT_EQ(oneShots(), std::vector<std::string>{"click"});
  ASSERT_EQ(engine.recorder().ofKind("scene.load").size(), 1u);
  EXPECT_EQ(engine.recorder().ofKind("scene.load")[0].fields.value("index", -1), 1);
  EXPECT_EQ(engine.activeScene()->buildIndex, 0);  // the load takes effect next frame
  step();
  EXPECT_EQ(engine.activeScene()->buildIndex, 1);
}

}  // namespace
}  // namespace flow_testing
