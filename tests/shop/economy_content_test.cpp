// The authored economy content holds what its code needs: rising mission
// lists of the right kinds, coin sets large enough for every flight, prize
// lists for every mystery coin, parallel character lists, a modal bronze
// page, and trackers that start before the menu. Checked on the small stage
// that includes the real parts, and on the play scene once it includes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/engine_fixture.h"
#include "engine/content.h"
#include "engine/reflect_table.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "flow/UIManager.h"
#include "gameplay/GamePlayManager.h"
#include "missions/Missions.h"
#include "missions/MissionsCoinPot.h"
#include "missions/MissionsFruits.h"
#include "motion/TweenScale.h"
#include "shop/ButtonTimerScript.h"
#include "shop/CheckClaimButton.h"
#include "shop/CoinAnim.h"
#include "shop/Countdown.h"
#include "shop/FreeRewards.h"
#include "shop/Shop.h"
#include "state/GameManager.h"

namespace {

namespace fs = std::filesystem;

// Here the authored content is loaded from disk and its live objects are inspected, instead of a
// scene written in the test. Every test runs once per Where, which names a content directory and a
// scene in its build list. SetUp loads and validates the content but does not enter the scene, so
// a test can store saved state before calling load(). The checks then collect components from the
// whole world and compare their references, which must lead to the very same objects that other
// components use.
struct Where {
  // Becomes the suffix of the test name, so GoogleTest needs it to be unique and made of letters,
  // digits or underscores.
  const char* id;
  fs::path content;
  const char* scene;
};

class EconomyContentTest : public testing_support::EngineTest, public ::testing::WithParamInterface<Where> {
 protected:
  // The order matters: templates are built from the loaded definitions and validation comes last.
  // Each stage reports through the same error text, and a failure stops the test before its body
  // runs.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(engine.content().loadDirectory(GetParam().content, engine.assets(), error)) << error;
    ASSERT_TRUE(engine.content().buildTemplates(engine.world(), error)) << error;
    ASSERT_TRUE(engine.content().validateAll(engine.world(), error)) << error;
    const auto& list = engine.content().buildList();
    const auto at = std::find(list.begin(), list.end(), GetParam().scene);
    ASSERT_NE(at, list.end());
    // The position in the build list is also the index that loadSceneNow takes.
    sceneIndex = static_cast<int>(at - list.begin());
    const engine::SceneDef* def = engine.content().sceneAt(sceneIndex);
    // The search includes the quotation marks, so a longer name that merely contains PageMissions
    // does not count. A scene without the page is reported as skipped, not as failed.
    if (def->root.dump().find("\"PageMissions\"") == std::string::npos)
      GTEST_SKIP() << GetParam().scene << " does not include the economy parts yet";
  }
  void load() {
    ASSERT_TRUE(engine.loadSceneNow(sceneIndex));
    step();
  }
  // Must reach inactive objects as well: the bronze page is found this way while it is still
  // closed.
  template <class T>
  std::vector<T*> all() {
    std::vector<T*> found;
    engine.world().forEachObject([&](engine::SceneObject& o) {
      for (T* c : o.getComponents<T>()) found.push_back(c);
      return true;
    });
    return found;
  }
  // A duplicate is recorded as a failure, but the first one is still returned; when nothing is
  // found the result is null, so callers assert before using it.
  template <class T>
  T* one() {
    auto found = all<T>();
    EXPECT_EQ(found.size(), 1u) << T::staticType().name();
    return found.empty() ? nullptr : found.front();
  }
  // Climbs from the object itself, so the root counts as being under itself; a null object gives
  // false.
  static bool isUnder(const engine::SceneObject* o, const engine::SceneObject* root) {
    for (const engine::Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
      if (&t->object() == root) return true;
    return false;
  }
  int sceneIndex = 0;
};

// Expects a freshly loaded scene, since it also checks the state a tracker has before any mission
// completes. A fatal assertion leaves only this helper, so the caller goes on to its next list.
void checkList(MissionTracker& t, const std::vector<AllMissions>& list, std::set<Missiontype> kinds) {
  SCOPED_TRACE(t.type().name());
  ASSERT_GE(list.size(), 5u) << "long enough for a good stretch of play";
  // Starting from 0 forces the first goal to be at least 1.
  int last = 0, lastPrice = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const AllMissions& m = list[i];
    SCOPED_TRACE("record " + std::to_string(i));
    EXPECT_FALSE(m.MissionToShow.empty());
    // Goals must rise strictly while rewards may repeat: goals 5, 10, 10 fail at record 2, but
    // prices 20, 20, 30 pass.
    EXPECT_GT(m.missionGoal.RequiredAmount, last) << "goals rise";
    EXPECT_GE(m.Price, lastPrice) << "rewards do not fall";
    EXPECT_GT(m.Price, 0);
    EXPECT_TRUE(kinds.count(m.missionGoal.missionType)) << static_cast<int>(m.missionGoal.missionType);
    last = m.missionGoal.RequiredAmount;
    lastPrice = m.Price;
  }
  EXPECT_FALSE(t.FinishedText.empty());
  // The references are proved here because the lines below dereference some of them.
  ASSERT_TRUE(t.MissionText && t.FillImages && t.Claimbutton && t.OncompleteOff && t.PriceText);
  EXPECT_FALSE(t.Claimbutton->activeSelf()) << "hidden until a mission completes";
  EXPECT_TRUE(t.OncompleteOff->activeSelf());
  EXPECT_TRUE(t.object().activeSelf()) << "trackers evaluate at every load";
  const engine::Button* claim = t.Claimbutton->getComponent<engine::Button>();
  ASSERT_NE(claim, nullptr);
  ASSERT_EQ(claim->onClick.actions.size(), 1u);
  // The button must call its own tracker; a claim button copied from another tracker would pay out
  // the wrong mission. The method is looked up by text, so the spelling counts too.
  EXPECT_EQ(claim->onClick.actions[0].target.get(), &t.object());
  EXPECT_EQ(claim->onClick.actions[0].method, "Oncomplete");
}

// The last argument is the largest number of coins the owner sends at once; a shorter list would
// leave part of that flight without coins to show.
void checkCoins(const char* who, const std::vector<engine::Ref<engine::SceneObject>>& coins,
                const engine::Ref<engine::SceneObject>& target, std::size_t largestFlight) {
  SCOPED_TRACE(who);
  EXPECT_GE(coins.size(), largestFlight);
  for (const auto& c : coins) {
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->activeSelf()) << c->name() << " shows only while flying";
  }
  EXPECT_TRUE(target);
}

TEST_P(EconomyContentTest, MissionListsFitTheirTrackers) {
  load();
  Missions* levels = one<Missions>();
  MissionsCoinPot* pots = one<MissionsCoinPot>();
  MissionsFruits* fruits = one<MissionsFruits>();
  ASSERT_TRUE(levels && pots && fruits);
  checkList(*levels, levels->_missions_1, {Missiontype::Clevels});
  checkList(*pots, pots->_missions_1, {Missiontype::Cpot});
  // This list may mix three kinds, while the other two trackers accept a single kind each.
  checkList(*fruits, fruits->_missions_2, {Missiontype::Coins, Missiontype::Hpot, Missiontype::Cpot});
  // A record for another fruit would never match what this tracker counts.
  for (const AllMissions& m : fruits->_missions_2) EXPECT_EQ(m.type, fruits->countedFruit) << m.MissionToShow;
  EXPECT_EQ(UIManager::Instance->PageMissions.get(), find("PageMissions"));
}

TEST_P(EconomyContentTest, AWaitingClaimOpensTheMissionsPage) {
  // Both values go in before load(), because the trackers evaluate them as the scene starts and
  // the menu then decides whether to open the page.
  GameManager::CurrentMission2(1);
  engine.prefs().setInt("MissionClaim2", 1);
  load();
  EXPECT_TRUE(UIManager::Instance->isMissionDone);
  EXPECT_TRUE(find("PageMissions")->activeSelf()) << "the trackers start before the menu";
}

TEST_P(EconomyContentTest, EveryFlightHasTheCoinsItAsksFor) {
  load();
  CoinAnim* menu = one<CoinAnim>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->object().contentId(), "CoinAnim");
  checkCoins("CoinAnim", menu->AllCoins, menu->Target, 5);
  EXPECT_EQ(menu->Target.get(), find("MenuCoins"));
  CheckClaimButton* bronze = one<CheckClaimButton>();
  ASSERT_NE(bronze, nullptr);
  checkCoins("CheckClaimButton", bronze->AllCoins, bronze->Target, 8);
  // A scene without a Countdown passes, since the loop simply has nothing to check.
  for (Countdown* c : all<Countdown>()) checkCoins("Countdown", c->AllCoins, c->Target, 6);
}

TEST_P(EconomyContentTest, TheBronzePageIsModalWithPrizesBehindEveryCoin) {
  load();
  CheckClaimButton* page = one<CheckClaimButton>();
  ASSERT_NE(page, nullptr);
  engine::SceneObject& root = page->object();
  EXPECT_EQ(root.contentId(), "PuzzleGame");
  EXPECT_EQ(UIManager::Instance->PuzzleGame.get(), &root);
  EXPECT_FALSE(root.activeSelf());
  // The page has to close itself, so ClaimPage and the component's own object must be the same.
  EXPECT_EQ(page->ClaimPage.get(), &root);
  EXPECT_NE(root.getComponent<TweenScale>(), nullptr);
  for (const auto* star : {&page->Star1, &page->Star2, &page->Star3}) {
    ASSERT_TRUE(*star);
    const TweenScale* pop = (*star)->getComponent<TweenScale>();
    ASSERT_NE(pop, nullptr) << (*star)->name();
    // Authored disabled, so the stars do not pop as soon as the page is shown.
    EXPECT_FALSE(pop->isEnabled());
  }
  int mystery = 0;
  for (FreeRewards* f : all<FreeRewards>()) {
    SCOPED_TRACE(f->object().name());
    EXPECT_TRUE(isUnder(&f->object(), &root));
    ++mystery;
    // Fatal, because a coin with no prizes has nothing to reveal and the loop below would pass
    // without checking anything.
    ASSERT_FALSE(f->prizes.empty());
    for (const FreeRewards::Fruit& prize : f->prizes) {
      EXPECT_NE(prize.picture, nullptr);
      EXPECT_GT(prize.Fruits, 0);
    }
    ASSERT_TRUE(f->Coin && f->fruit && f->CoinsText);
    EXPECT_NE(f->Coin->getComponent<engine::Image>(), nullptr);
    const engine::Animator* reveal = f->Coin->getComponent<engine::Animator>();
    ASSERT_NE(reveal, nullptr);
    EXPECT_FALSE(reveal->isEnabled());
    ASSERT_FALSE(reveal->layers.empty());
    // The clip is started by setting this flag, so the authored name has to agree with the
    // constant in the code.
    EXPECT_EQ(reveal->layers[0].flag, FreeRewards::kRevealFlag);
    EXPECT_NE(reveal->layers[0].clip, nullptr);
    EXPECT_NE(f->getComponent<engine::Button>(), nullptr);
  }
  EXPECT_GE(mystery, 3) << "three reveals need three coins";
  // The claim is the only way out: nothing on the page closes it otherwise.
  int claims = 0;
  // Walks every button below the page, counting claim actions and rejecting the two methods that
  // would close it some other way.
  engine.world().forEachObject([&](engine::SceneObject& o) {
    if (!isUnder(&o, &root)) return true;
    if (const engine::Button* b = o.getComponent<engine::Button>())
      for (const auto& a : b->onClick.actions) {
        EXPECT_NE(a.method, "ClaimPuzzleRewards") << o.name();
        EXPECT_NE(a.method, "ClosePuzzle") << o.name();
        claims += a.method == "ClaimButtonAction" ? 1 : 0;
      }
    return true;
  });
  // Exactly one: none would trap the player on the page, and two would offer the claim twice.
  EXPECT_EQ(claims, 1);
  // Every touch lands on the page: a full-screen raycast target under everything else.
  const engine::Transform* first = root.transform().child(0);
  ASSERT_NE(first, nullptr);
  const engine::Image* backdrop = first->object().getComponent<engine::Image>();
  ASSERT_NE(backdrop, nullptr);
  // Without this flag the picture would be drawn but touches would fall through to whatever lies
  // behind.
  EXPECT_TRUE(backdrop->raycastTarget);
  const auto rect = first->object().getComponent<engine::RectTransform>()->canvasRect();
  EXPECT_FLOAT_EQ(rect.width, engine::Canvas::kReferenceWidth);
  EXPECT_FLOAT_EQ(rect.height, engine::Canvas::kReferenceHeight);
}

TEST_P(EconomyContentTest, TheShopHasEveryCharacterInEveryList) {
  load();
  Shop* shop = one<Shop>();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->object().activeInHierarchy()) << "Shop.instance must exist when the menu starts";
  EXPECT_EQ(UIManager::Instance->shop.get(), shop);
  // The game's own character list sets the length, and a character is the same index in each shop
  // list.
  const std::size_t n = GamePlayManager::Instance->Players.size();
  ASSERT_GE(n, 2u);
  EXPECT_EQ(shop->Players.size(), n);
  EXPECT_EQ(shop->Prices.size(), n);
  EXPECT_EQ(shop->PopupSprites.size(), n);
  EXPECT_EQ(shop->Playernames.size(), n);
  // Starts at 1 to compare neighbours; 0, 300, 600, 1000 passes, while two equal prices fail.
  for (std::size_t i = 1; i < n; ++i) EXPECT_GT(shop->Prices[i], shop->Prices[i - 1]) << "prices rise, " << i;
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_TRUE(shop->Players[i]) << i;
    EXPECT_NE(shop->PopupSprites[i], nullptr) << i;
    EXPECT_FALSE(shop->Playernames[i].empty()) << i;
  }
  EXPECT_NE(shop->usingSprite, nullptr);
  EXPECT_NE(shop->SelectedSprite, nullptr);
  // With one picture for both, the select button could not tell the character in use from one that
  // is merely owned.
  EXPECT_NE(shop->usingSprite, shop->SelectedSprite);
  ASSERT_TRUE(shop->Camera && shop->Shoptarget && shop->StaticCamera && shop->ShopUI && shop->MenuUi);
  // The shop and UIManager each hold a reference to these pages; if they differed, one would show
  // a page the other never hides.
  EXPECT_EQ(shop->ShopUI.get(), UIManager::Instance->pageShop.get());
  EXPECT_EQ(shop->MenuUi.get(), UIManager::Instance->Menu.get());
  ASSERT_TRUE(shop->Popup && shop->popUpImage && shop->FadeImage && shop->BuyBtn && shop->SelectButton);
  EXPECT_FALSE(shop->Popup->activeSelf());
  // Leaving the shop puts the camera back where the scene authored it.
  const engine::Transform& cam = shop->Camera->transform();
  const engine::Transform& home = shop->StaticCamera->transform();
  EXPECT_LT((cam.position() - home.position()).length(), 1e-4f);
  const engine::Vec3 a = cam.eulerAngles(), b = home.eulerAngles();
  // Angles get a looser limit than the position, which leaves room for rounding when they are
  // converted to Euler form.
  EXPECT_LT((a - b).length(), 1e-3f);
}

TEST_P(EconomyContentTest, TheChestIsWired) {
  load();
  ButtonTimerScript* chest = one<ButtonTimerScript>();
  ASSERT_NE(chest, nullptr);
  EXPECT_NE(chest->getComponent<engine::Button>(), nullptr);
  EXPECT_NE(chest->getComponent<engine::Image>(), nullptr);
  EXPECT_TRUE(chest->chestTimer && chest->readySparkle && chest->openBurst && chest->openBurstSecond);
  EXPECT_TRUE(chest->Openchest && chest->Closechest && chest->ChestReady);
  // Four hours in milliseconds: 4 x 60 x 60 x 1000. The number is below 2 to the 24th power, so a
  // float holds it exactly.
  EXPECT_FLOAT_EQ(chest->msToWait, 14400000.f);
  // As a descendant of Menu the chest disappears with it, for example while the shop is open.
  EXPECT_TRUE(isUnder(&chest->object(), UIManager::Instance->Menu.get()));
}

// Runs the suite on the small stage and on the real menu; the lambda turns the id into a name, so
// a failure reads as .../stage or .../game.
INSTANTIATE_TEST_SUITE_P(Content, EconomyContentTest,
                         ::testing::Values(Where{"stage", fs::path(SMASHBELT_TEST_DATA) / "economy", "stage"},
                                           Where{"game", fs::path(SMASHBELT_SOURCE_DIR) / "content", "menu"}),
                         [](const ::testing::TestParamInfo<Where>& where) { return std::string(where.param.id); });

}  // namespace
