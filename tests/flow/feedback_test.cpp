// Feedback on the shipped pages: dialogs pop in, a refused theme purchase
// says why and then gets out of the way.
#include <gtest/gtest.h>

#include "engine/app.h"
#include "engine/recorder.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "flow/UIManager.h"
#include "gameplay/full_content.h"
#include "state/GameManager.h"

namespace {

// Returns the first object with this exact name, or null when there is none. The callback asks to
// go on only while nothing has matched, so with duplicate names the first one visited wins.
// Prototypes are skipped because a template can carry the same name as the live object.
engine::SceneObject* named(engine::Engine& e, const std::string& name) {
  engine::SceneObject* found = nullptr;
  e.world().forEachObject([&](engine::SceneObject& o) {
    if (o.name() == name && !o.isPrototype()) found = &o;
    return found == nullptr;
  });
  return found;
}

TEST(FeedbackTest, ARefusedThemePurchaseShowsANoticeThatFadesAway) {
  testing_support::FullGame game;
  ASSERT_TRUE(game.loadPlayScene()) << game.error;
  game.step(2);
  UIManager& ui = *UIManager::Instance.get();
  // TotalCoins sets the balance when given an argument and reads it when called without one.
  // Reading 10 again after the refusal shows that nothing was deducted.
  GameManager::TotalCoins(10);
  engine::SceneObject* notice = named(game.engine, "ThemeShortOfCoins");
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->activeInHierarchy());
  engine::SceneObject* themes = named(game.engine, "ThemePanel");
  ASSERT_NE(themes, nullptr);
  themes->setActive(true);
  ui.OnButtonClick("Theme2");
  ui.OnButtonClick("Theme2");  // a locked theme asks to be bought on the second tap
  game.step(1);
  ui.ThemeBuyBtn(0);
  EXPECT_TRUE(notice->activeInHierarchy()) << "the refusal is visible";
  EXPECT_EQ(GameManager::TotalCoins(), 10);
  // Nothing is called on the menu during these 150 frames, so the notice has to go away through
  // its own fade.
  game.step(150);
  EXPECT_FALSE(notice->activeInHierarchy()) << "the notice hides itself once faded";
}

TEST(FeedbackTest, ABoughtThemeIsCelebratedAndARefusedOneIsNot) {
  testing_support::FullGame game;
  ASSERT_TRUE(game.loadPlayScene()) << game.error;
  game.step(2);
  UIManager& ui = *UIManager::Instance.get();
  engine::SceneObject* cheer = named(game.engine, "ThemeCelebration");
  ASSERT_NE(cheer, nullptr);
  named(game.engine, "ThemePanel")->setActive(true);
  // The poor attempt must come first. Both passes share one game, so a purchase at 1000 coins
  // would leave the theme bought and the celebration still showing when the 10 coin pass checks
  // that it is hidden.
  for (const int coins : {10, 1000}) {
    GameManager::TotalCoins(coins);
    ui.OnButtonClick("Theme2");
    ui.OnButtonClick("Theme2");
    game.step(1);
    ui.ThemeBuyBtn(0);
    EXPECT_EQ(cheer->activeInHierarchy(), coins == 1000) << coins << " coins";
  }
  // The last pass was the successful one, so the celebration is on screen when this wait begins.
  game.step(150);
  EXPECT_FALSE(cheer->activeInHierarchy()) << "the celebration fades and hides itself";
}

TEST(FeedbackTest, ALinkThatCannotOpenShowsANoticeEachTime) {
  testing_support::FullGame game;
  ASSERT_TRUE(game.loadPlayScene()) << game.error;
  game.step(2);
  engine::SceneObject* notice = named(game.engine, "LinkNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->activeInHierarchy()) << "nothing failed yet";
  // The second pass shows that a notice which has already faded out and hidden itself can be shown
  // again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    game.engine.app().linkFailed();  // what the window does when no browser takes the address
    game.step(1);
    EXPECT_TRUE(notice->activeInHierarchy()) << "attempt " << attempt;
    game.step(200);
    EXPECT_FALSE(notice->activeInHierarchy()) << "attempt " << attempt << ": the notice fades and hides itself";
  }
}

TEST(FeedbackTest, DialogsPopInToFullSize) {
  testing_support::FullGame game;
  ASSERT_TRUE(game.loadPlayScene()) << game.error;
  game.step(2);
  for (const char* panel : {"ThemePopupPanel", "TermsPanel", "CharacterPopupPanel", "LevelFailPanel"}) {
    engine::SceneObject* p = named(game.engine, panel);
    ASSERT_NE(p, nullptr) << panel;
    engine::SceneObject& page = p->transform().parent()->object();
    // The page is switched off for a frame first, so switching it on is a real change even for a
    // page that was already open. The pop is expected to replay on every opening, not just the
    // first.
    page.setActive(false);
    game.step(1);
    page.setActive(true);
    game.step(1);
    EXPECT_LT(p->transform().localScale().x, 0.95f) << panel << " starts small";
    game.step(30);
    EXPECT_NEAR(p->transform().localScale().x, 1.f, 1e-3f) << panel << " settles at full size";
  }
}

TEST(FeedbackTest, TheTermsDialogOpensBothDocuments) {
  testing_support::FullGame game;
  ASSERT_TRUE(game.loadPlayScene()) << game.error;
  game.step(2);
  for (const char* link : {"TermsReadTerms", "TermsReadPrivacy"}) {
    engine::SceneObject* button = named(game.engine, link);
    ASSERT_NE(button, nullptr) << link;
    EXPECT_TRUE(button->activeInHierarchy()) << link << ": a first launch shows the terms";
    // Counted afresh for each link, because the recorder keeps earlier events. The check for
    // before + 1 then means exactly one address opened per click.
    const std::size_t before = game.engine.recorder().ofKind("open_url").size();
    ASSERT_TRUE(button->getComponent<engine::Button>()->click()) << link;
    EXPECT_EQ(game.engine.recorder().ofKind("open_url").size(), before + 1) << link;
  }
}

}  // namespace
