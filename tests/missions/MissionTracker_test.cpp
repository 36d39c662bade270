// The three mission trackers: progress, completion into a stored waiting
// claim, the claim paying exactly the shown reward once, waiting claims that
// survive reloads, and the finished look after the last record.
#include <gtest/gtest.h>

#include <climits>

#include "engine/recorder.h"
#include "missions/mission_fixture.h"

namespace {

using testing_support::MissionsTest;

// One row per tracker, so each test can loop over the three and check the same rules. The key also
// builds the ids of the tracker's parts: "Level" gives TLevelText, TLevelPrice and TLevelClaim,
// matching trackerJson in the fixture.
struct TrackerCase {
  const char* key;  // the tracker's object
  // Reads the stored mission index. The pointer type picks the overload without arguments; the one
  // taking an int stores a value.
  int (*index)();
  // Sets the counter to exactly the first goal's amount, so the second goal is still unmet after
  // the first completes.
  void (*meetFirstGoal)();
  // Preference key of the claim: 1 while a reward waits, 0 once it is paid.
  const char* claimKey;
  const char* firstText;
  int firstPrice;
  const char* nextText;
  int nextPrice;
  // Whether pressing this tracker's claim plays the confetti once; otherwise the play count must
  // stay the same.
  bool confetti;
};

// Texts, prices and goal amounts must agree with the records MissionsTest::SetUp writes into the
// scene; change both together.
const TrackerCase kTrackers[] = {
    {"Level", &GameManager::CurrentMission, [] { GameManager::CurrentLevel(5); }, "MissionClaim", "Complete 5 levels",
     50, "Complete 6 levels", 60, true},
    {"Pots", &GameManager::CurrentMission2, [] { GameManager::CoinPot(3); }, "MissionClaim2", "Smash 3 pots", 30,
     "Smash 4 pots", 40, false},
    {"Fruits", &GameManager::CurrentMission3, [] { GameManager::Potato(2); }, "MissionClaim3", "Smash 2 potatoes", 20,
     "Smash 3 potatoes", 25, false},
};

// The bar shows progress divided by the required amount: 4 of 5 levels is 0.8, 1 of 3 pots a
// third, 1 of 2 potatoes a half.
TEST_F(MissionsTest, GoalsBelowTheirTargetFillTheBarAndOfferNoClaim) {
  GameManager::CurrentLevel(4);
  GameManager::CoinPot(1);
  GameManager::Potato(1);
  load();
  EXPECT_FLOAT_EQ(fill("Level"), 0.8f);
  EXPECT_FLOAT_EQ(fill("Pots"), 1.f / 3.f);
  EXPECT_FLOAT_EQ(fill("Fruits"), 0.5f);
  for (const TrackerCase& c : kTrackers) {
    SCOPED_TRACE(c.key);
    EXPECT_FALSE(claimShown(c.key));
    EXPECT_EQ(c.index(), 0);
    // The fixture returns -1 for an absent key, so this proves that no claim was written, not even
    // a cleared one.
    EXPECT_EQ(claimKey(c.claimKey), -1);
    EXPECT_EQ(text(std::string("T") + c.key + "Text"), c.firstText);
    EXPECT_EQ(text(std::string("T") + c.key + "Price"), std::to_string(c.firstPrice));
  }
  EXPECT_FALSE(missionDone());
  EXPECT_FALSE(active("PageMissions"));
}

TEST_F(MissionsTest, CompletionStoresTheNextIndexAndAWaitingClaim) {
  for (const TrackerCase& c : kTrackers) {
    SCOPED_TRACE(c.key);
    // Each tracker starts from a store without int values. The loop walks a copy of the map, so
    // deleting keys cannot disturb the iteration.
    for (const auto& [k, v] : std::map<std::string, int>(engine.prefs().ints())) engine.prefs().deleteKey(k);
    GameManager::CoinPot(2);  // below the pot goal: only the coin-pot tracker may reset it
    c.meetFirstGoal();
    const int levelBefore = GameManager::CurrentLevel();
    load();
    EXPECT_TRUE(claimShown(c.key));
    EXPECT_EQ(c.index(), 1);
    EXPECT_EQ(claimKey(c.claimKey), 1);
    EXPECT_TRUE(missionDone());
    EXPECT_TRUE(active("PageMissions")) << "the menu opens the missions page on a waiting claim";
    EXPECT_FLOAT_EQ(fill(c.key), 0.25f) << "completion leaves the authored fill";
    // The index has already moved to 1, but the panel keeps the price of the record just
    // completed, index - 1, because that is what the claim will pay.
    EXPECT_EQ(text(std::string("T") + c.key + "Price"), std::to_string(c.firstPrice));
    EXPECT_EQ(GameManager::CurrentLevel(), levelBefore) << "the level count is never reset";
    // In the Pots row meetFirstGoal raised the 2 to 3 and completion reset it to 0; in the other
    // rows the 2 must stay untouched.
    EXPECT_EQ(GameManager::CoinPot(), std::string(c.key) == "Pots" ? 0 : 2);
    if (std::string(c.key) == "Fruits") {
      EXPECT_EQ(GameManager::Potato(), 0);
    }
  }
}

// Follows one claim from press to payment. For Level the purse goes from 100 to 150, the label
// agrees, and the panel moves on to the 6 level record.
TEST_F(MissionsTest, TheClaimPaysExactlyTheShownRewardOnceAndShowsTheNextMission) {
  for (const TrackerCase& c : kTrackers) {
    SCOPED_TRACE(c.key);
    for (const auto& [k, v] : std::map<std::string, int>(engine.prefs().ints())) engine.prefs().deleteKey(k);
    GameManager::TotalCoins(100);
    c.meetFirstGoal();
    load();
    const int confettiBefore = component<engine::ParticleSystem>("Confetti")->playCount();
    const std::size_t clicksBefore = engine.recorder().ofKind("oneshot").size();
    ASSERT_TRUE(pressClaim(c.key));
    EXPECT_EQ(GameManager::TotalCoins(), 100 + c.firstPrice);
    EXPECT_EQ(text("MenuCoins"), std::to_string(100 + c.firstPrice));
    EXPECT_EQ(text(std::string("T") + c.key + "Text"), c.nextText);
    EXPECT_EQ(text(std::string("T") + c.key + "Price"), std::to_string(c.nextPrice));
    EXPECT_FALSE(claimShown(c.key));
    EXPECT_TRUE(active(std::string("T") + c.key + "Progress"));
    EXPECT_EQ(claimKey(c.claimKey), 0);
    // Completion already advanced the index, so paying must not advance it again, or a mission
    // would be skipped.
    EXPECT_EQ(c.index(), 1);
    EXPECT_FALSE(missionDone());
    EXPECT_EQ(component<engine::ParticleSystem>("Confetti")->playCount() - confettiBefore, c.confetti ? 1 : 0);
    EXPECT_EQ(engine.recorder().ofKind("oneshot").size() - clicksBefore, 1u) << "the button click";
    int flying = 0;
    // The scene holds eight flight coins, coin0 to coin7; a claim activates five of them, whatever
    // its price.
    for (int k = 0; k < 8; ++k) flying += active("coin" + std::to_string(k)) ? 1 : 0;
    EXPECT_EQ(flying, 5);

    // Nothing waits any more: a second claim (say, from a script) pays nothing.
    tracker(c.key)->Oncomplete();
    EXPECT_EQ(GameManager::TotalCoins(), 100 + c.firstPrice);
    EXPECT_NE(logText().find("nothing paid"), std::string::npos);
    // And a reload does not bring the claim back.
    load();
    EXPECT_FALSE(claimShown(c.key));
    EXPECT_EQ(GameManager::TotalCoins(), 100 + c.firstPrice);
  }
}

TEST_F(MissionsTest, AWaitingClaimSurvivesAReloadAndIsPaidOnce) {
  GameManager::TotalCoins(10);
  // All three goals are met before a single load, so three claims wait side by side.
  for (const TrackerCase& c : kTrackers) c.meetFirstGoal();
  load();
  for (const TrackerCase& c : kTrackers) ASSERT_TRUE(claimShown(c.key)) << c.key;
  // Progress that already meets each next goal must not complete it while the claim waits.
  GameManager::CurrentLevel(9);
  GameManager::CoinPot(9);
  GameManager::Potato(9);
  load();
  for (const TrackerCase& c : kTrackers) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(claimShown(c.key));
    EXPECT_EQ(text(std::string("T") + c.key + "Text"), c.firstText) << "the waiting record is shown";
    EXPECT_EQ(text(std::string("T") + c.key + "Price"), std::to_string(c.firstPrice));
    EXPECT_EQ(c.index(), 1) << "CheckIfDone is skipped while a claim waits";
  }
  EXPECT_TRUE(missionDone());
  EXPECT_TRUE(active("PageMissions"));

  // The running sum shows that each press pays its own record only: 10, then 60, 90 and 110.
  int expected = 10;
  for (const TrackerCase& c : kTrackers) {
    ASSERT_TRUE(pressClaim(c.key)) << c.key;
    expected += c.firstPrice;
    EXPECT_EQ(GameManager::TotalCoins(), expected) << c.key;
    EXPECT_EQ(text(std::string("T") + c.key + "Text"), c.nextText) << c.key;
  }
  // The level goal of 6 is met by level 9; the claims reset the pot and potato counters.
  load();
  EXPECT_TRUE(claimShown("Level"));
  EXPECT_FALSE(claimShown("Pots"));
  EXPECT_FALSE(claimShown("Fruits"));
  // The reload completed the second level mission, but its 60 coins wait for a press, so the total
  // is still 110.
  EXPECT_EQ(GameManager::TotalCoins(), expected);
}

// The waiting reward is found from the index, so a second completion before payment would move the
// index to 2 and lose the first 50 coins. CheckIfDone therefore does nothing until the claim is
// paid; after that the same level 9 completes the second record, for 50 + 60 = 110.
TEST_F(MissionsTest, AWaitingClaimIsNeverReplacedByTheNextCompletion) {
  GameManager::CurrentLevel(9);  // meets both level goals
  GameManager::TotalCoins(0);
  load();
  ASSERT_TRUE(claimShown("Level"));
  tracker("Level")->CheckIfDone();  // say, from a script
  EXPECT_EQ(GameManager::CurrentMission(), 1);
  ASSERT_TRUE(pressClaim("Level"));
  EXPECT_EQ(GameManager::TotalCoins(), 50);
  tracker("Level")->CheckIfDone();
  EXPECT_EQ(GameManager::CurrentMission(), 2);
  ASSERT_TRUE(pressClaim("Level"));
  EXPECT_EQ(GameManager::TotalCoins(), 110);
}

TEST_F(MissionsTest, OneFlagForAllTrackers) {
  GameManager::CurrentLevel(5);
  GameManager::CoinPot(3);
  load();
  EXPECT_TRUE(missionDone());
  ASSERT_TRUE(pressClaim("Pots"));
  EXPECT_FALSE(missionDone()) << "any claim clears the shared flag";
  // The claim control follows the tracker's own stored claim, so a false shared flag does not mean
  // that nothing waits.
  EXPECT_TRUE(claimShown("Level"));
}

// Paying shows the next record without checking its goal. Level 7 already meets 6, yet the index
// stays 1 until the reload runs the check and makes it 2.
TEST_F(MissionsTest, AMetNextMissionShowsInProgressUntilTheNextLoad) {
  GameManager::CurrentLevel(7);
  load();
  ASSERT_TRUE(pressClaim("Level"));
  EXPECT_FALSE(claimShown("Level"));
  EXPECT_EQ(text("TLevelText"), "Complete 6 levels");
  EXPECT_EQ(GameManager::CurrentMission(), 1);
  load();
  EXPECT_TRUE(claimShown("Level"));
  EXPECT_EQ(GameManager::CurrentMission(), 2);
}

TEST_F(MissionsTest, AfterTheLastClaimThePanelShowsTheFinishedLook) {
  for (const TrackerCase& c : kTrackers) {
    SCOPED_TRACE(c.key);
    for (const auto& [k, v] : std::map<std::string, int>(engine.prefs().ints())) engine.prefs().deleteKey(k);
    // The counters sit exactly on the second goals (6, 4 and 3) and each index is 1, so loading
    // completes the last record of every tracker. Only the row's own claim is pressed, so the
    // coins equal its price alone.
    GameManager::CurrentLevel(6);
    GameManager::CurrentMission(1);
    GameManager::CurrentMission2(1);
    GameManager::CurrentMission3(1);
    GameManager::CoinPot(4);
    GameManager::Potato(3);
    GameManager::TotalCoins(0);
    load();
    ASSERT_TRUE(claimShown(c.key));
    EXPECT_EQ(c.index(), 2);
    ASSERT_TRUE(pressClaim(c.key));
    EXPECT_EQ(GameManager::TotalCoins(), c.nextPrice);
    // The first pass checks the state left by the claim, then raises the progress and reloads; the
    // second pass checks that nothing changed.
    for (int reload = 0; reload < 2; ++reload) {
      SCOPED_TRACE(reload ? "after a reload" : "right after the claim");
      EXPECT_EQ(text(std::string("T") + c.key + "Text"), std::string("All done ") + c.key);
      EXPECT_FALSE(active(std::string("T") + c.key + "Price")) << "no reward";
      EXPECT_FALSE(active(std::string("T") + c.key + "Claim")) << "no claim control";
      EXPECT_EQ(c.index(), 2) << "the index never passes the list's length";
      EXPECT_EQ(claimKey(c.claimKey), 0);
      // Progress past every goal completes nothing more.
      GameManager::CurrentLevel(60);
      GameManager::CoinPot(60);
      GameManager::Potato(60);
      load();
    }
    EXPECT_EQ(GameManager::TotalCoins(), c.nextPrice);
  }
  EXPECT_EQ(MissionsFruits::Instance->CurrentRecord(), nullptr) << "a smashed fruit counts for no mission";
}

// A waiting claim belongs to record index - 1, so an index of 0, or one beyond the two records,
// names nothing to pay. Loading must cope with such values and drop the claim.
TEST_F(MissionsTest, StoredValuesThatNameNoRecordAreSurvived) {
  struct Case {
    const char* id;
    int index;
    int claim;
    const char* logPart;
  };
  const Case cases[] = {
      {"index past the end", 9, 0, ""},
      {"negative index", -3, 0, "negative"},
      {"claim before the first record", 0, 1, "the claim is dropped"},
      {"claim past the end", 9, 1, "the claim is dropped"},
      {"claim at the lowest int", INT_MIN, 1, "the claim is dropped"},
      {"claim at the highest int", INT_MAX, 1, "the claim is dropped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    GameManager::CurrentMission(c.index);
    engine.prefs().setInt("MissionClaim", c.claim);
    GameManager::TotalCoins(0);
    // Remembers the log length, so that a message from an earlier case cannot satisfy this one.
    const std::size_t logBefore = engine.log().lines().size();
    load();
    std::string lines;
    for (const auto& l : engine.log().since(logBefore)) lines += l + "\n";
    EXPECT_NE(lines.find(c.logPart), std::string::npos) << lines;
    EXPECT_FALSE(active("TLevelClaim"));
    EXPECT_EQ(GameManager::TotalCoins(), 0);
    // Accepts a cleared or an absent key; the stale claim just must not stay at 1 and be offered
    // again on the next load.
    EXPECT_NE(claimKey("MissionClaim"), 1);
    tracker("Level")->Oncomplete();
    EXPECT_EQ(GameManager::TotalCoins(), 0);
  }
}

}  // namespace
