// [Puzzle] The card puzzle manager: the grid, the dealing walks, judging in
// report order, the win, the end, the clock and the size slider.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "puzzle/puzzle_fixture.h"

namespace {

using puzzle_testing::PuzzleTest;

// Drives a real manager through whole games and reads the result from its public fields, the scene
// objects and the log. Each test loads the scene first, since manager is null until then, and
// steps time on to the dealt or face-down state it needs. restart deals the next game in the same
// scene, with scripted draws where the layout must be known, and tapPair plays one pair through to
// its judgement.
class CardGameManagerTest : public PuzzleTest {
 protected:
  // Ends the running game and starts the next at `size` (with the given draws scripted).
  void restart(int size, std::vector<int> draws = {}) {
    // A start is ignored while a game runs, so the running one has to end first.
    manager->GiveUp();
    CardGameManager::gameSize = size;
    // The cards are dealt inside StartCardGame, so the draws must be queued before that call. An
    // empty list leaves the deal random.
    if (!draws.empty()) engine.random().scriptInts(std::move(draws));
    manager->StartCardGame();
    // A fatal assertion in a helper leaves only the helper; the calling test carries on after it.
    ASSERT_TRUE(manager->gameStart) << logText();
  }
  std::vector<int> pictures() const {
    std::vector<int> out;
    for (Card* c : cards()) out.push_back(c->spriteID);
    return out;
  }
  // Taps two cards and lets both reports arrive and the turns settle.
  void tapPair(int a, int b) {
    ASSERT_TRUE(tap(a));
    ASSERT_TRUE(tap(b));
    // The reports come half a second after the taps and a turn back takes about another half, so
    // 1.2 s covers both. A match's fade is still running by then.
    stepSeconds(1.2f);
  }
};

TEST_F(CardGameManagerTest, GridPlacesEveryCardCentredOnTheCardList) {
  load();
  runUntilDealt();
  struct Case {
    const char* id;
    int size;
    std::size_t cardCount;
    float scale;
  };
  // An odd side leaves its centre cell empty, hence 3 * 3 - 1 = 8 and 5 * 5 - 1 = 24 cards, while
  // 4 x 4 fills all 16. The scale is 3 / side, so 3 / 4 gives 0.75.
  const Case cases[] = {{"3x3", 3, 8, 1.f}, {"4x4", 4, 16, 0.75f}, {"5x5", 5, 24, 0.6f}};
  for (const Case& c : cases) {
    restart(c.size);
    step();  // the previous game's cards leave at the end of the frame
    ASSERT_EQ(manager->cards.size(), c.cardCount) << c.id;
    ASSERT_EQ(manager->cardList->transform().childCount(), static_cast<int>(c.cardCount)) << c.id;
    EXPECT_EQ(manager->cardLeft, static_cast<int>(c.cardCount)) << c.id;
    // Cells divide the fixture's 480-wide grid and are measured from its middle. At side 4 a cell
    // is 120 and middle is 1.5, so card 0 stands at (0 - 1.5) * 120 = -180 on both axes.
    const float cell = 480.f / static_cast<float>(c.size);
    const float middle = static_cast<float>(c.size - 1) / 2.f;
    // Gives id 4 at side 3 and id 12 at side 5. For an even side the result names no centre and is
    // not used.
    const int centre = (c.size / 2) * c.size + c.size / 2;
    std::set<std::pair<long, long>> occupied;
    for (int id = 0; id < static_cast<int>(c.cardCount); ++id) {
      Card* k = card(id);
      ASSERT_NE(k, nullptr) << c.id << " card " << id;
      EXPECT_EQ(k->id, id) << c.id;
      int column = id % c.size, row = id / c.size;
      // At side 3 the ids end at 7, which leaves the corner cell at column 2, row 2 without a
      // card. Card 4 moves there, to (160, 160), and keeps its id.
      if (c.size % 2 == 1 && id == centre) column = row = c.size - 1;  // the centre card stands top-right
      const engine::Vec3 at = k->transform().localPosition();
      EXPECT_NEAR(at.x, (static_cast<float>(column) - middle) * cell, 1e-3f) << c.id << " card " << id;
      EXPECT_NEAR(at.y, (static_cast<float>(row) - middle) * cell, 1e-3f) << c.id << " card " << id;
      EXPECT_EQ(at.z, 0.f) << c.id;
      const engine::Vec3 scale = k->transform().localScale();
      EXPECT_FLOAT_EQ(scale.x, c.scale) << c.id;
      EXPECT_FLOAT_EQ(scale.y, c.scale) << c.id;
      EXPECT_EQ(scale.z, 0.f) << c.id;
      EXPECT_EQ(k->object().name(), "Card") << c.id;
      // Rounding to whole units keeps tiny float differences from making one cell look like two.
      occupied.insert({std::lround(at.x), std::lround(at.y)});
    }
    EXPECT_EQ(occupied.size(), c.cardCount) << c.id << ": two cards share a cell";
    if (c.size % 2 == 1) {
      EXPECT_EQ(occupied.count({0, 0}), 0u) << c.id << ": the centre cell must stay empty";
    }
  }
}

// Pins the exact order in which dealing uses its draws. A pair's picture draw is compared with the
// earlier pairs from the nearest back to the first, and meeting an equal picture raises it by one.
// With three pictures and draws 1, 1, 1, 1 the pairs become 1, 2, 2, 2, because a raised picture
// is not compared again with pairs already passed.
TEST_F(CardGameManagerTest, DealingWalksWithScriptedDraws) {
  load();
  runUntilDealt();
  struct Case {
    const char* id;
    int pictureCount;
    std::vector<int> draws;  // the pair pictures' draws, then two card draws per pair
    std::vector<int> want;   // spriteID per card id
  };
  // With every card draw at 6, the first pair takes cards 6 and 7, the second wraps round to 0 and
  // 1, and the others fill 2 to 5. That is why picture 0 ends up in the last two places.
  const Case cases[] = {
      // The third pair draws 0: it passes pair 1 (picture 1), meets pair 0 and becomes 1.
      {"0, 1, then 0", 5, {0, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 1, 1, 3, 3}},
      // Card draws never give the last card directly; taken cards pass the draw on, wrapping round.
      {"card draws wrap", 18, {0, 1, 2, 3, 6, 6, 6, 6, 6, 6, 6, 6}, {1, 1, 2, 2, 3, 3, 0, 0}},
      // The last picture is only reached by a bump.
      {"last picture by bumps", 3, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 2, 2, 2, 2, 2, 2}},
      {"fewer pictures than pairs", 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 1, 1, 1, 1}},
      // One picture: its draws are from an empty range and use no draw at all.
      {"one picture", 1, {5, 5, 5, 5, 5, 5, 5, 5}, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  // Each case cuts its pictures from this full copy, because the assignment in the loop overwrites
  // the manager's own list.
  const std::vector<const engine::Sprite*> all = manager->sprites;
  for (const Case& c : cases) {
    manager->sprites.assign(all.begin(), all.begin() + c.pictureCount);
    restart(3, c.draws);
    EXPECT_EQ(pictures(), c.want) << c.id;
    // Checked without stepping a frame: the deal itself must leave the cards face up, half a turn
    // from the face-down pose.
    for (Card* k : cards()) {
      EXPECT_TRUE(k->flipped) << c.id;
      EXPECT_EQ(k->img->sprite, manager->sprites[static_cast<std::size_t>(k->spriteID)]) << c.id << ": face not shown";
      EXPECT_LT(engine::Quat::angle(k->transform().rotation(), engine::Quat::euler({0, 180, 0})), 0.1f) << c.id;
    }
  }
}

TEST_F(CardGameManagerTest, UnscriptedDealsHoldEveryPictureAnEvenNumberOfTimes) {
  load();
  runUntilDealt();
  for (int size : {2, 3, 4, 5, 6}) {
    restart(size);
    std::map<int, int> counts;
    for (int p : pictures()) {
      EXPECT_GE(p, 0) << size;
      EXPECT_LT(p, 18) << size;
      ++counts[p];
    }
    // The count is even rather than exactly two, since a bumped draw can give several pairs the
    // same picture.
    for (const auto& [picture, count] : counts) EXPECT_EQ(count % 2, 0) << "size " << size << " picture " << picture;
  }
}

TEST_F(CardGameManagerTest, EqualPicturesMatchWhicheverPairTheyWereDealtFor) {
  // Two pictures for four pairs force repeats.
  load(2);
  runUntilFacesDown();
  // With every card draw at 0 the pairs fill the cards in order, so cards 2 and 3 belong to pair 1
  // and cards 6 and 7 to pair 3.
  restart(3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // pictures 0, 1, 1, 1
  // Lets the opening finish, because a card that is face up or turning ignores taps apart from the
  // sound.
  stepSeconds(1.0f);
  ASSERT_EQ(card(2)->spriteID, 1);
  ASSERT_EQ(card(7)->spriteID, 1);
  tapPair(2, 7);  // dealt for pairs 1 and 3
  EXPECT_EQ(manager->cardLeft, 6);
  EXPECT_TRUE(card(2)->flipped);
  EXPECT_TRUE(card(7)->flipped);
  // The fade lasts 2.5 s, so here it has begun but need not have ended.
  EXPECT_LT(card(7)->img->color.a, 1.f) << "a matched card fades";
}

TEST_F(CardGameManagerTest, OpeningShowsTheFacesThenTurnsEveryCardDown) {
  load();
  runUntilDealt();
  // The checks fall at 0.25, 0.35 and 1.05 s after the deal, on either side of the 0.3 s start of
  // the turn and then past its end.
  stepSeconds(0.25f);
  for (Card* c : cards()) EXPECT_TRUE(c->flipped && !c->turning) << "card " << c->id << " before 0.3 s";
  stepSeconds(0.1f);
  for (Card* c : cards()) EXPECT_TRUE(c->turning) << "card " << c->id << " after 0.3 s";
  stepSeconds(0.7f);
  for (Card* c : cards()) {
    EXPECT_FALSE(c->flipped) << c->id;
    EXPECT_FALSE(c->turning) << c->id;
    EXPECT_EQ(c->img->sprite, manager->cardBack) << c->id;
    EXPECT_LT(engine::Quat::angle(c->transform().rotation(), engine::Quat::euler({0, 0, 0})), 0.1f) << c->id;
  }
}

TEST_F(CardGameManagerTest, MismatchTurnsBothBackAndKeepsTheCount) {
  load();
  runUntilFacesDown();
  const auto [a, b] = pairWith(false);
  // pairWith returns -1 for both ids when no such pair exists, and card() would throw on that.
  ASSERT_GE(a, 0);
  tap(a);
  tap(b);
  stepSeconds(0.55f);  // both reported: the turn back has begun
  EXPECT_EQ(manager->cardLeft, 8);
  // -1 means that no card is waiting. The selection is cleared when the pair is judged, while both
  // cards are still turning back.
  EXPECT_EQ(manager->spriteSelected, -1);
  EXPECT_EQ(manager->cardSelected, -1);
  stepSeconds(0.6f);
  for (int id : {a, b}) {
    EXPECT_FALSE(card(id)->flipped) << id;
    EXPECT_FALSE(card(id)->turning) << id;
    EXPECT_EQ(card(id)->img->sprite, manager->cardBack) << id;
    EXPECT_EQ(card(id)->img->color, (engine::Color{1, 1, 1, 1})) << id;
  }
}

TEST_F(CardGameManagerTest, ThreeQuickTapsPairTheFirstTwoAndKeepTheThirdWaiting) {
  load();
  runUntilFacesDown();
  const auto [a, b] = pairWith(false);
  // Finds the lowest id that is neither a nor b; its picture may still equal one of theirs.
  int c = 0;
  while (c == a || c == b) ++c;
  tap(a);
  // A frame between the taps makes the reports arrive in tap order: a waits, b is judged against
  // it, and c then finds nothing waiting and becomes the new selection.
  step();
  tap(b);
  step();
  tap(c);
  stepSeconds(0.6f);
  EXPECT_EQ(manager->spriteSelected, card(c)->spriteID) << "the third card waits for a partner";
  EXPECT_EQ(manager->cardSelected, c);
  EXPECT_EQ(manager->cardLeft, 8);
  // Lets a and b finish turning down. Either may share the third card's picture and be tapped
  // again below as its partner.
  stepSeconds(0.6f);
  EXPECT_FALSE(card(a)->flipped);
  EXPECT_FALSE(card(b)->flipped);
  EXPECT_TRUE(card(c)->flipped);

  // The next card that reports is judged with the waiting one.
  int partner = -1;
  for (Card* k : cards())
    if (k->id != c && k->spriteID == card(c)->spriteID) partner = k->id;
  // A partner must exist, as every picture is dealt an even number of times.
  ASSERT_GE(partner, 0);
  tap(partner);
  stepSeconds(0.6f);
  EXPECT_EQ(manager->cardLeft, 6);
  EXPECT_EQ(manager->spriteSelected, -1);
}

TEST_F(CardGameManagerTest, SolvingEveryPairShowsTheClaimAndStopsTheClock) {
  load();
  runUntilFacesDown();
  ASSERT_EQ(manager->timeLabel->text, CardGameManager::ClockText(manager->time));
  // A picture dealt to two pairs lists four ids here, which the loop below takes two at a time.
  std::map<int, std::vector<int>> byPicture;
  for (Card* k : cards()) byPicture[k->spriteID].push_back(k->id);
  int pairsLeft = 4;
  for (const auto& [picture, ids] : byPicture)
    for (std::size_t i = 0; i + 1 < ids.size(); i += 2) {
      tapPair(ids[i], ids[i + 1]);
      pairsLeft -= 1;
      EXPECT_EQ(manager->cardLeft, 2 * pairsLeft);
      // The game must go on until the last pair and end in the same judgement that brings cardLeft
      // to 0.
      EXPECT_EQ(manager->gameStart, pairsLeft > 0);
    }
  EXPECT_EQ(manager->cardLeft, 0);
  EXPECT_FALSE(manager->gameStart);
  EXPECT_TRUE(manager->ClaimButton->activeSelf());
  EXPECT_FALSE(manager->timer->activeSelf());
  EXPECT_FALSE(manager->panel->activeSelf());
  const float stopped = manager->time;
  const std::string text = manager->timeLabel->text;
  stepSeconds(1.f);
  // Exact equality, because after the win the clock must not gain even one frame.
  EXPECT_EQ(manager->time, stopped);
  EXPECT_EQ(manager->timeLabel->text, text);
}

TEST_F(CardGameManagerTest, GiveUpEndsWithoutAWinAndKeepsTheCards) {
  load();
  runUntilFacesDown();
  const auto [a, b] = pairWith(false);
  tap(a);
  // Leaves one card reported and waiting, so the checks below can show that GiveUp does not clear
  // the selection.
  stepSeconds(0.6f);
  manager->GiveUp();
  EXPECT_FALSE(manager->gameStart);
  EXPECT_FALSE(manager->panel->activeSelf());
  EXPECT_FALSE(manager->ClaimButton->activeSelf());
  // Unlike a win, giving up leaves the countdown display on and the claim control hidden.
  EXPECT_TRUE(manager->timer->activeSelf());
  EXPECT_EQ(manager->cardSelected, a) << "the waiting selection is not reset";
  EXPECT_EQ(manager->cards.size(), 8u);
  EXPECT_EQ(manager->cardLeft, 8);
  static_cast<void>(b);
}

TEST_F(CardGameManagerTest, AStartDuringAGameChangesNothing) {
  load();
  runUntilFacesDown();
  const auto [a, b] = pairWith(false);
  tap(a);
  stepSeconds(0.6f);
  std::vector<std::uint64_t> objects;
  // Object uids show whether the cards were dealt anew, which equal pictures alone could not rule
  // out.
  for (Card* k : cards()) objects.push_back(k->object().uid());
  const std::vector<int> dealt = pictures();
  const float clock = manager->time;
  manager->StartCardGame();
  step();
  std::vector<std::uint64_t> after;
  for (Card* k : cards()) after.push_back(k->object().uid());
  EXPECT_EQ(after, objects);
  EXPECT_EQ(pictures(), dealt);
  EXPECT_EQ(manager->cardSelected, a);
  EXPECT_EQ(manager->cardLeft, 8);
  // The clock has run for well over a second, so a reset followed by one step would read far less
  // than the saved value.
  EXPECT_GT(manager->time, clock) << "the clock was reset";
  EXPECT_EQ(manager->cardList->transform().childCount(), 8);
  static_cast<void>(b);
}

TEST_F(CardGameManagerTest, SliderValueIsTruncatedAndAppliesAtTheNextStart) {
  load();
  runUntilDealt();
  // The slider's change event is wired to SetGameSize in the scene. 5.7 must give 5, where
  // rounding would give 6.
  manager->sizeSlider->setValue(5.7f);
  EXPECT_EQ(CardGameManager::gameSize, 5);
  EXPECT_EQ(manager->sizeLabel->text, "5 X 5");
  EXPECT_EQ(manager->cards.size(), 8u) << "the running game keeps its size";
  manager->GiveUp();
  manager->StartCardGame();
  ASSERT_EQ(manager->cards.size(), 24u);
  // Card 12 is the centre card of a 5 x 5 grid and stands in the corner: (4 - 2) * 96 = 192 on
  // both axes.
  EXPECT_NEAR(card(12)->transform().localPosition().x, 192.f, 1e-3f);
  EXPECT_NEAR(card(12)->transform().localPosition().y, 192.f, 1e-3f);
  manager->sizeSlider->setValue(2.f);
  EXPECT_EQ(manager->sizeLabel->text, "2 X 2");
}

TEST_F(CardGameManagerTest, ClockShowsTheElapsedGameTime) {
  load();
  runUntilDealt();
  // The wait ends on the frame that starts the game, before the clock has gained anything.
  EXPECT_EQ(manager->time, 0.f);
  step();
  EXPECT_FLOAT_EQ(manager->time, 1.f / 60.f);
  EXPECT_EQ(manager->timeLabel->text, "Time: 0.01666667s");
  stepSeconds(2.f);
  EXPECT_EQ(manager->timeLabel->text, CardGameManager::ClockText(manager->time));
}

// ClockText is static and needs no scene, so this is a plain test without the fixture.
TEST(CardGameClockText, GeneralFormWithAtMostSevenSignificantDigits) {
  struct Case {
    const char* id;
    float seconds;
    const char* want;
  };
  // The cases sit on the edges of the format: eight whole digits go exponential where seven do
  // not, and 0.0001 is the smallest power of ten still written in fixed form.
  const Case cases[] = {
      {"example", 12.53472f, "Time: 12.53472s"},
      {"one frame", 1.f / 60.f, "Time: 0.01666667s"},
      {"whole", 1.f, "Time: 1s"},
      {"zero", 0.f, "Time: 0s"},
      {"trailing zeros dropped", 100.5f, "Time: 100.5s"},
      {"rounded to seven digits", 1234567.8f, "Time: 1234568s"},
      {"large goes exponential", 12345678.f, "Time: 1.234568E+07s"},
      {"tiny goes exponential", 0.00001f, "Time: 1E-05s"},
      {"small stays fixed", 0.0001f, "Time: 0.0001s"},
  };
  for (const Case& c : cases) EXPECT_EQ(CardGameManager::ClockText(c.seconds), c.want) << c.id;
}

TEST_F(CardGameManagerTest, BrokenWiringRefusesTheStartWithOneMessage) {
  struct Case {
    const char* id;
    std::function<void(CardGameManager&)> breakIt;
    const char* message;
  };
  // The timer object carries no components in the scene, so it serves both as a template without a
  // card and as a panel without a rectangle.
  const Case cases[] = {
      {"no pictures", [](CardGameManager& m) { m.sprites.clear(); }, "sprites is empty"},
      {"no template", [](CardGameManager& m) { m.cardTemplate.reset(); }, "cardTemplate is not set"},
      {"template without a card", [](CardGameManager& m) { m.cardTemplate = m.timer; }, "carries no _Card"},
      {"no card list", [](CardGameManager& m) { m.cardList.reset(); }, "cardList is not set"},
      {"panel without a rectangle", [](CardGameManager& m) { m.panel = m.timer; }, "has no RectTransform"},
      {"side of one", [](CardGameManager&) { CardGameManager::gameSize = 1; }, "gameSize is 1"},
      {"absurd side", [](CardGameManager&) { CardGameManager::gameSize = 50000; }, "gameSize is 50000"},
  };
  load();
  runUntilDealt();
  for (const Case& c : cases) {
    // Without this the start would be ignored because a game is running, and the wiring would not
    // be what stopped it.
    manager->GiveUp();
    auto sprites = manager->sprites;
    auto tmpl = manager->cardTemplate;
    auto list = manager->cardList;
    auto panel = manager->panel;
    const std::size_t before = engine.log().lines().size();
    c.breakIt(*manager);
    manager->StartCardGame();
    EXPECT_FALSE(manager->gameStart) << c.id;
    const auto lines = engine.log().since(before);
    // Exactly one line: the start must stop at its first complaint and log nothing further.
    ASSERT_EQ(lines.size(), 1u) << c.id;
    EXPECT_NE(lines[0].find(c.message), std::string::npos) << c.id << ": " << lines[0];
    // Everything is put back after each case, so the next start meets one fault only and its
    // message can be matched.
    manager->sprites = sprites;
    manager->cardTemplate = tmpl;
    manager->cardList = list;
    manager->panel = panel;
    CardGameManager::gameSize = 3;
  }
  manager->StartCardGame();
  EXPECT_TRUE(manager->gameStart) << "a mended wiring starts again";
}

TEST_F(CardGameManagerTest, AReportNamingNoCardIsLoggedAndDropsThePair) {
  load();
  runUntilFacesDown();
  // Reports straight to the manager without a tap, picture first and card id second, so card 2 is
  // now waiting with picture 3.
  manager->cardClicked(3, 2);
  const std::size_t before = engine.log().lines().size();
  // The pictures are equal but only ids 0 to 7 exist. The pair must be dropped without counting as
  // a match, so cardLeft stays at 8.
  manager->cardClicked(3, 99);
  const auto lines = engine.log().since(before);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no card 99"), std::string::npos) << lines[0];
  EXPECT_EQ(manager->spriteSelected, -1);
  EXPECT_EQ(manager->cardLeft, 8);
  EXPECT_EQ(manager->GetSprite(-1), nullptr);
  // Eighteen pictures make 0 to 17 the valid range, so -1 and 18 are the nearest misses on each
  // side.
  EXPECT_EQ(manager->GetSprite(18), nullptr);
}

TEST_F(CardGameManagerTest, InfoPanelHidesAtStartAndFollowsDisplayInfo) {
  load();
  EXPECT_TRUE(manager->info->activeSelf());
  runUntilDealt();
  EXPECT_FALSE(manager->info->activeSelf());
  manager->DisplayInfo(true);
  EXPECT_TRUE(manager->info->activeSelf());
  manager->DisplayInfo(false);
  EXPECT_FALSE(manager->info->activeSelf());
}

}  // namespace
