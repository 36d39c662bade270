// [E2E][Rewards] Rewards pay exactly once, through the real binary, whatever
// the device clock or the timing does: the chest with its clock set back and
// forward, taps and a kill around the bronze page's claim, and a card tapped
// twice while it turns back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/temp_folder.h"
#include "e2e/play_session.h"

namespace {

using e2e_support::PlaySession;
using nlohmann::json;
using namespace e2e_support;

constexpr std::uint64_t kTicksPerSecond = 10000000;

std::uint64_t clockTicks(PlaySession& s, json request = {{"op", "clock"}}) {
  return std::stoull(s.d().send(request)["ticks"].get<std::string>());
}
void setClock(PlaySession& s, std::uint64_t ticks) { s.d().send({{"op", "clock"}, {"set", std::to_string(ticks)}}); }

class Chest {
 public:
  explicit Chest(PlaySession& s) : s_(s), path_(s.d().send({{"op", "find"}, {"name", "Chest"}})["path"]) {}
  bool ready() { return s_.d().find(path_)["interactable"] == true; }
  bool open() { return s_.click(path_); }

 private:
  PlaySession& s_;
  std::string path_;
};

TEST(RewardsOnce, TheChestWaitsInFullWhenTheClockIsSetBack) {
  PlaySession s;
  ASSERT_TRUE(s.reachMenu());
  Chest chest(s);
  ASSERT_TRUE(chest.ready());  // first launch
  ASSERT_TRUE(chest.open());
  s.step(2);
  const int paid = s.pref("Coins");
  ASSERT_EQ(paid, 30);
  const std::uint64_t opened = clockTicks(s);
  struct Case {
    const char* id;
    std::int64_t offsetSeconds;  // from the opening
  };
  for (const Case& c : {Case{"an hour back", -3600}, Case{"a second back", -1}, Case{"a year back", -31536000}}) {
    SCOPED_TRACE(c.id);
    setClock(s, opened + c.offsetSeconds * static_cast<std::int64_t>(kTicksPerSecond));
    s.step(0.5);
    EXPECT_FALSE(chest.ready()) << "the chest opened again";
    EXPECT_FALSE(chest.open());
    EXPECT_EQ(s.pref("Coins"), paid);
  }
  // From the clock as it now stands the whole wait is still ahead.
  s.d().send({{"op", "clock"}, {"advance", 4 * 3600 - 5}});
  s.step(0.5);
  EXPECT_FALSE(chest.ready());
  s.d().send({{"op", "clock"}, {"advance", 10}});
  s.step(0.5);
  EXPECT_TRUE(chest.ready());
}

TEST(RewardsOnce, AnOpeningWithAClockThatRanAheadWaitsFromTheCorrectedTime) {
  PlaySession s;
  ASSERT_TRUE(s.reachMenu());
  const std::uint64_t real = clockTicks(s);
  setClock(s, real + 10ULL * 3600 * kTicksPerSecond);  // ten hours ahead
  s.step(0.5);
  Chest chest(s);
  ASSERT_TRUE(chest.open());
  s.step(2);
  ASSERT_EQ(s.pref("Coins"), 30);
  setClock(s, real);               // corrected
  ASSERT_TRUE(s.restartWith({}));  // a restart reads the stored opening from the future
  Chest again(s);
  EXPECT_FALSE(again.ready()) << "the corrected clock opened the chest at once";
  EXPECT_FALSE(again.open());
  EXPECT_EQ(s.pref("Coins"), 30);
  s.d().send({{"op", "clock"}, {"advance", 4 * 3600 - 30}});
  s.step(0.5);
  EXPECT_FALSE(again.ready());
  s.d().send({{"op", "clock"}, {"advance", 60}});
  s.step(0.5);
  EXPECT_TRUE(again.ready());
}

const std::string kMystery = std::string(kBronzePage) + "/Mystery";

void openBronzePage(PlaySession& s) {
  s.d().send({{"op", "activate"}, {"path", kBronzePage}, {"active", true}});  // as the completion does
  s.d().step(1);
}
// Presses the coins `first`..`last` and waits for each reveal.
void press(PlaySession& s, int first, int last) {
  for (int k = first; k <= last; ++k) {
    s.click(kMystery + std::to_string(k));
    s.step(1.1);
  }
}

TEST(RewardsOnce, ATapWhileTheBronzePageClosesPaysNothingAndTheNextPagePaysThree) {
  PlaySession s;
  ASSERT_TRUE(s.reachMenu());
  ASSERT_TRUE(s.restartWith({{"Bronze", 3}, {"Coins", 0}}));
  openBronzePage(s);
  press(s, 1, 3);
  const int afterThree = s.pref("Coins");
  ASSERT_GT(afterThree, 0);
  ASSERT_TRUE(s.click(std::string(kBronzePage) + "/BronzeClaim"));
  s.step(0.3);
  s.click(kMystery + "4");  // during the claim's one-second close
  s.step(1.5);
  EXPECT_FALSE(s.active(kBronzePage));
  EXPECT_EQ(s.pref("Coins"), afterThree) << "a prize paid during the close";
  EXPECT_EQ(s.d().send({{"op", "get"}, {"class", "FreeRewards"}, {"field", "ClickCount"}})["value"], 0);

  // The next page (a later bronze set) pays all three of its prizes.
  ASSERT_TRUE(s.restartWith({{"Bronze", 3}}));
  openBronzePage(s);
  int before = s.pref("Coins");
  for (int k = 1; k <= 3; ++k) {
    press(s, k, k);
    EXPECT_GT(s.pref("Coins"), before) << "prize " << k << " was not paid";
    before = s.pref("Coins");
  }
  EXPECT_TRUE(s.active(std::string(kBronzePage) + "/BronzeClaim"));
}

TEST(RewardsOnce, AKillAfterTheRevealsDoesNotPayTheSetAgain) {
  const testing_support::TempFolder folder("sb-bronze-kill");
  const std::filesystem::path store = folder / "prefs.db";
  int paid = 0;
  {
    PlaySession s({}, store);
    ASSERT_TRUE(s.reachMenu());
    ASSERT_TRUE(s.restartWith({{"Bronze", 3}, {"Coins", 0}}));
    openBronzePage(s);
    press(s, 1, 3);
    paid = s.pref("Coins");
    ASSERT_GT(paid, 0);
    s.d().kill();  // before the claim
  }
  PlaySession s({}, store);
  ASSERT_TRUE(s.reachMenu());
  openBronzePage(s);  // the bronze count still stands at 3: the next completion opens it
  press(s, 1, 6);
  EXPECT_EQ(s.pref("Coins"), paid) << "the set was paid again after the restart";
  ASSERT_TRUE(s.active(std::string(kBronzePage) + "/BronzeClaim"));
  ASSERT_TRUE(s.click(std::string(kBronzePage) + "/BronzeClaim"));
  s.step(1.2);
  EXPECT_EQ(s.pref("Bronze"), 0);
}

// A set left unclaimed (its prizes paid) and passed over by a fourth bronze:
// the next set's page pays its three prizes again.
TEST(RewardsOnce, ASetPassedOverByAFourthBronzeLeavesTheNextPageItsPrizes) {
  PlaySession s;
  ASSERT_TRUE(s.reachMenu());
  ASSERT_TRUE(s.restartWith({{"CurrentLevel", 1}, {"Bronze", 3}, {"BronzePrizes", 3}}));  // record 1 earns bronze
  ASSERT_TRUE(s.start());
  s.call("UIManager", "UIManager", "LevelCompleted");
  s.step(6.6);
  ASSERT_EQ(s.pref("Bronze"), 0);
  ASSERT_TRUE(s.restartWith({{"Bronze", 3}}));
  openBronzePage(s);
  const int before = s.pref("Coins");
  press(s, 1, 3);
  EXPECT_GT(s.pref("Coins"), before);
  EXPECT_EQ(s.pref("BronzePrizes"), 3);
}

// A mismatched pair turns back; the second card is tapped again half way
// through its turn and once more before it ends. Each tap passes, so the card
// reports twice; it must not be matched with itself.
TEST(RewardsOnce, ACardTappedTwiceWhileItTurnsBackIsNotMatchedWithItself) {
  testing_support::DriverProcess d({"--content", std::string(SMASHBELT_TEST_DATA) + "/puzzle"});
  d.step(1);
  d.send({{"op", "activate"}, {"path", kCardPuzzle}, {"active", true}});
  d.stepSeconds(1.6);  // the deal, the faces shown and turned down
  const auto manager = [&d](const std::string& field) {
    return d.send({{"op", "get"}, {"path", kCardPuzzle}, {"component", "_CardGameManager"}, {"field", field}})["value"];
  };
  std::vector<std::string> cards;
  std::vector<int> pictures;
  for (const json& r : manager("cards")) {
    cards.push_back(r["ref"]);
    pictures.push_back(
        d.send({{"op", "get"}, {"path", cards.back()}, {"component", "_Card"}, {"field", "spriteID"}})["value"]);
  }
  std::size_t other = 1;
  while (other < cards.size() && pictures[other] == pictures[0]) ++other;
  ASSERT_LT(other, cards.size());
  const int before = manager("cardLeft");
  d.click(cards[0]);
  d.step(1);
  d.click(cards[other]);
  d.step(51);  // past the mismatch: the second card is half way back
  d.click(cards[other]);
  d.step(10);
  d.click(cards[other]);
  d.step(60);
  EXPECT_EQ(manager("cardLeft"), before) << "a card was matched with itself";
  EXPECT_EQ(manager("gameStart"), true);
}

}  // namespace
