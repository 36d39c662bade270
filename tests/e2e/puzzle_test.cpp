// [Puzzle][E2E] The card puzzle over the real binary and the driver: the
// deal, the opening, judging, the win and its one-time claim, the time-up
// popup, taps that only sound, a start during a game and the size slider.
// Most cases run the authored panel (content/scenes/parts/puzzle.json) in a
// small scene of tests/data/puzzle next to a sound player; the last ones run
// it inside the real play scene, opened by a completed level.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/driver_process.h"

namespace {

using nlohmann::json;
using testing_support::DriverProcess;

const std::string kContent = std::string(SMASHBELT_TEST_DATA) + "/puzzle";
const std::string kPanel = "FlipCardGame";
// Parent of the dealt cards. Tests count its children to prove that a deal leaves exactly the
// expected number of objects there, not just that many entries in the manager's list.
const std::string kCards = "FlipCardGame/PuzzleGrid/cardList";

// Owns one driver process for one test, so no game, preference or event log is carried from one
// test to the next. The card helpers need a dealt game, so call open() or openAndWaitFacesDown()
// before them.
class Puzzle {
 public:
  Puzzle() : d_({"--content", kContent}) { d_.step(1); }
  DriverProcess& driver() { return d_; }

  // Shows the panel as the level end does; the game starts 0.5 s later.
  void open() {
    EXPECT_EQ(d_.send({{"op", "activate"}, {"path", kPanel}, {"active", true}})["ok"], true);
    // 0.55 s is the 0.5 s delay plus three frames at 60 a second, so the caller gets a game that
    // is dealt but still inside the 0.3 s in which the faces show.
    d_.stepSeconds(0.55);
  }
  // Through the opening: faces shown for 0.3 s, then a full turn.
  void openAndWaitFacesDown() {
    open();
    // Leaves the game clock at about 1.05 s, since the game started 0.05 s before open() returned.
    // Tests that add up times towards the 15 s limit must count this second too.
    d_.stepSeconds(1.0);
  }

  json manager(const std::string& field) {
    return d_.send({{"op", "get"}, {"path", kPanel}, {"component", "_CardGameManager"}, {"field", field}})["value"];
  }
  json call(const std::string& component, const std::string& method, json args = json::array()) {
    return d_.send({{"op", "call"}, {"path", kPanel}, {"component", component}, {"method", method}, {"args", args}});
  }
  // Paths of the dealt cards by card id, as the manager's `cards` names them.
  std::vector<std::string> cards() {
    // The position in the returned list is the card id, which the first test checks. pictures()
    // and pair() rely on the same order, so their results can index this list directly.
    std::vector<std::string> out;
    const json refs = manager("cards");
    for (const json& r : refs) out.push_back(r["ref"].get<std::string>());
    return out;
  }
  json card(const std::string& path, const std::string& field) {
    return d_.send({{"op", "get"}, {"path", path}, {"component", "_Card"}, {"field", field}})["value"];
  }
  std::vector<int> pictures() {
    std::vector<int> out;
    for (const std::string& p : cards()) out.push_back(card(p, "spriteID").get<int>());
    return out;
  }
  // Two card ids with the same picture (same = true) or with different ones.
  std::pair<int, int> pair(bool same) {
    // Searches a < b in id order and returns the first hit. With pictures {2, 5, 2, 5}, pair(true)
    // gives (0, 2) and pair(false) gives (0, 1).
    const auto pics = pictures();
    for (std::size_t a = 0; a < pics.size(); ++a)
      for (std::size_t b = a + 1; b < pics.size(); ++b)
        if ((pics[a] == pics[b]) == same) return {static_cast<int>(a), static_cast<int>(b)};
    // No such pair, or no cards dealt. Both ids are then -1 and must not be used as an index.
    return {-1, -1};
  }
  json tap(const std::string& path) { return d_.click(path); }
  std::vector<json> events(const std::string& kind, int since = 0) {
    std::vector<json> out;
    // The reply is kept in a local because the loop walks a reference into it, which would dangle
    // if it were taken straight from a temporary.
    const json reply = d_.send({{"op", "events"}, {"since", since}});
    for (const json& e : reply["events"])
      if (e["kind"] == kind) out.push_back(e);
    return out;
  }
  // The log position after the newest event. Taken before an action and passed to events() as
  // `since`, it leaves out everything that was logged earlier.
  int eventCount() { return d_.send({{"op", "events"}, {"since", 0}})["next"].get<int>(); }
  int coins() {
    const json ints = d_.prefs()["ints"];
    // The key is absent until coins are first stored, which counts as a balance of 0.
    return ints.contains("Coins") ? ints["Coins"].get<int>() : 0;
  }
  // Taps every pair in turn, each pair's reports and turns settling before the next.
  void solve() {
    // Grouping by picture copes with a picture dealt to more than one pair: a list of four cards
    // is tapped as (0, 1) and then (2, 3). The cards must be face down first, because a tap on a
    // face-up card does not turn it.
    std::map<int, std::vector<std::string>> byPicture;
    const auto paths = cards();
    const auto pics = pictures();
    for (std::size_t i = 0; i < paths.size(); ++i) byPicture[pics[i]].push_back(paths[i]);
    for (const auto& [picture, list] : byPicture)
      for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
        EXPECT_EQ(tap(list[i])["ok"], true);
        EXPECT_EQ(tap(list[i + 1])["ok"], true);
        // Each pair costs 0.6 s of game time, so the eight cards of size three take 4 x 0.6 = 2.4
        // s, well inside the time limit.
        d_.stepSeconds(0.6);
      }
  }

 private:
  DriverProcess d_;
};

TEST(PuzzleE2E, SizeThreeDealsEightCardsAroundAnEmptyCentreThenTurnsThemDown) {
  Puzzle p;
  p.open();
  const auto paths = p.cards();
  ASSERT_EQ(paths.size(), 8u);
  EXPECT_EQ(p.manager("cardLeft"), 8);
  EXPECT_EQ(p.driver().send({{"op", "children"}, {"path", kCards}})["children"].size(), 8u);
  std::set<std::pair<long, long>> cells;
  for (std::size_t id = 0; id < paths.size(); ++id) {
    // Same-named cards are addressed by sibling index, and a reference's path selects that very card.
    const json f = p.driver().find(paths[id]);
    ASSERT_EQ(f["found"], true) << paths[id];
    EXPECT_EQ(f["name"], "Card");
    EXPECT_EQ(p.card(paths[id], "id"), static_cast<int>(id));
    EXPECT_EQ(f["scale"], json::array({1.0, 1.0, 0.0})) << id;
    EXPECT_EQ(p.card(paths[id], "flipped"), true) << "faces show first";
    // Positions are rounded to whole units so that tiny float differences cannot make one cell
    // look like two. Eight distinct entries then mean that no two cards overlap.
    cells.insert({std::lround(f["localPosition"][0].get<double>()), std::lround(f["localPosition"][1].get<double>())});
  }
  EXPECT_EQ(cells.size(), 8u);
  EXPECT_EQ(cells.count({0, 0}), 0u) << "the centre cell stays empty";
  // Counted from 0, id 4 is the middle one of nine cells, the cell that stays empty. That card is
  // expected in the corner at (160, 160) instead.
  const json centreCard = p.driver().find(paths[4]);
  EXPECT_EQ(centreCard["localPosition"], json::array({160.0, 160.0, 0.0})) << "card 4 stands top-right";
  EXPECT_EQ(p.driver().find(kCards + "/Card[5]")["found"], true);

  p.driver().stepSeconds(1.0);
  for (const std::string& c : paths) {
    EXPECT_EQ(p.card(c, "flipped"), false) << c;
    // Checked beside `flipped` because a card can already count as face down while its turn is
    // still running; both must be false for the opening to be over.
    EXPECT_EQ(p.card(c, "turning"), false) << c;
    EXPECT_EQ(p.driver().find(c)["sprite"], "pz_card_back") << c;
  }
}

TEST(PuzzleE2E, AMismatchTurnsBothBackAndKeepsTheCount) {
  Puzzle p;
  p.openAndWaitFacesDown();
  const auto paths = p.cards();
  const auto [a, b] = p.pair(false);
  ASSERT_GE(a, 0);
  EXPECT_EQ(p.tap(paths[a])["ok"], true);
  EXPECT_EQ(p.tap(paths[b])["ok"], true);
  // Two moments are sampled: at 0.3 s the pair is not yet judged and the face still shows, and at
  // 0.3 + 0.9 = 1.2 s both cards must have finished turning back.
  p.driver().stepSeconds(0.3);
  EXPECT_EQ(p.card(paths[a], "flipped"), true) << "the face shows while the pair waits for judging";
  p.driver().stepSeconds(0.9);
  for (int id : {a, b}) {
    EXPECT_EQ(p.card(paths[id], "flipped"), false) << id;
    EXPECT_EQ(p.driver().find(paths[id])["sprite"], "pz_card_back") << id;
  }
  EXPECT_EQ(p.manager("cardLeft"), 8);
  EXPECT_EQ(p.manager("gameStart"), true);
}

TEST(PuzzleE2E, SolvingEveryPairShowsTheClaimHidesCountdownAndPanelAndStopsTheClock) {
  Puzzle p;
  p.openAndWaitFacesDown();
  EXPECT_EQ(p.driver().find("FlipCardGame/ClaimButton")["active"], false);
  p.solve();
  EXPECT_EQ(p.manager("cardLeft"), 0);
  EXPECT_EQ(p.manager("gameStart"), false);
  EXPECT_EQ(p.driver().find("FlipCardGame/ClaimButton")["active"], true);
  EXPECT_EQ(p.driver().find("FlipCardGame/Countdown")["active"], false);
  EXPECT_EQ(p.driver().find("FlipCardGame/PuzzleGrid")["active"], false);
  // The text and the number are both kept, so that the two seconds run below can show that neither
  // the label nor the value behind it moves after the win.
  const json clock = p.driver().find("FlipCardGame/Clock")["text"];
  const json time = p.manager("time");
  // rfind with position 0 can match at the very start only, so this is a starts-with test.
  EXPECT_EQ(clock.get<std::string>().rfind("Time: ", 0), 0u) << clock;
  p.driver().stepSeconds(2.0);
  EXPECT_EQ(p.driver().find("FlipCardGame/Clock")["text"], clock);
  EXPECT_EQ(p.manager("time"), time);
  // Solved in time: the countdown's end shows no time-up popup.
  p.driver().stepSeconds(12.0);
  // About 0.55 + 1.0 + 2.4 + 2.0 + 12.0 = 17.95 s have passed since the panel showed, beyond the
  // 15 s at which cards left over would bring up the popup.
  EXPECT_EQ(p.driver().find("FlipCardGame/TimeUpPopup")["active"], false);
}

TEST(PuzzleE2E, TheClaimPaysThirtyOnceAndReloadsOnceAfterOneAndAHalfSeconds) {
  Puzzle p;
  // A known balance that is not zero, so that 130 proves the claim adds 30 to what is stored
  // instead of replacing it.
  p.driver().send({{"op", "setpref"}, {"key", "Coins"}, {"int", 100}});
  p.openAndWaitFacesDown();
  p.solve();
  const int before = p.eventCount();
  ASSERT_EQ(p.tap("FlipCardGame/ClaimButton")["ok"], true);
  // step(0) runs no frame but still reports the current one, which gives the starting point for
  // the reload delay measured below.
  const int pressedAt = p.driver().step(0)["frame"].get<int>();
  EXPECT_EQ(p.coins(), 130);
  EXPECT_EQ(p.driver().find("FlipCardGame/ClaimButton")["interactable"], false) << "the claim control must lock";
  // A second press, and a direct call, before the reload pay nothing.
  const json again = p.tap("FlipCardGame/ClaimButton");
  EXPECT_EQ(again["ok"], false) << again;
  // This call goes past the button and its `interactable` lock, so the method itself has to refuse
  // a second payment.
  p.call("Countdown", "ClaimButton");
  EXPECT_EQ(p.coins(), 130);
  EXPECT_EQ(p.call("_CardGameManager", "canClick")["result"], false);
  int flying = 0;
  // The first coin is addressed by its plain name and its same-named siblings by index 1 to 5.
  // Each `active` flag adds 0 or 1 to the sum.
  for (int i = 0; i < 6; ++i) flying += p.driver().find(i ? "FlipCardGame/FlyingCoin[" + std::to_string(i) + "]" : "FlipCardGame/FlyingCoin")["active"].get<bool>();
  EXPECT_EQ(flying, 6) << "six coins fly";

  // 1.4 s and then 0.2 s more put the reload between 1.4 and 1.6 s after the press. The frame
  // difference below narrows it to 90 frames, give or take two.
  p.driver().stepSeconds(1.4);
  EXPECT_TRUE(p.events("scene.load", before).empty()) << "reloaded early";
  const json s = p.driver().stepSeconds(0.2);
  const auto loads = p.events("scene.load", before);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["index"], 1);
  EXPECT_NEAR(loads[0]["frame"].get<int>() - pressedAt, 90, 2) << "1.5 s at 60 frames a second";
  // Two more frames give a second reload the chance to show up in the log before the loads are
  // counted again.
  p.driver().step(2);
  EXPECT_EQ(p.driver().step(0)["sceneIndex"], 1);
  EXPECT_EQ(p.events("scene.load", before).size(), 1u);
  EXPECT_EQ(p.coins(), 130);
  static_cast<void>(s);
}

TEST(PuzzleE2E, CardsLeftAtFifteenSecondsShowTheTimeUpPopupWhoseSkipReloads) {
  Puzzle p;
  p.open();
  p.driver().stepSeconds(13.9);  // 14.45 s since the panel showed
  EXPECT_EQ(p.driver().find("FlipCardGame/TimeUpPopup")["active"], false);
  // Taken before the limit is crossed and used for both checks below: the single sound of the
  // popup and the single load caused by the skip.
  const int before = p.eventCount();
  // Brings the total to 14.45 + 0.7 = 15.15 s, just past the limit. No card was tapped, so all
  // eight are left.
  p.driver().stepSeconds(0.7);
  EXPECT_EQ(p.driver().find("FlipCardGame/TimeUpPopup")["active"], true);
  const auto sounds = p.events("oneshot", before);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["clip"], "pz_test_pop");
  EXPECT_EQ(p.tap("FlipCardGame/TimeUpPopup/Panel/SkipButton")["ok"], true);
  p.driver().step(2);
  const auto loads = p.events("scene.load", before);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["index"], 1);
  EXPECT_EQ(p.driver().step(0)["scene"], "after");
}

TEST(PuzzleE2E, TapsOnFaceUpTurningOrFadedCardsOrWithNoGameOnlySound) {
  Puzzle p;
  p.open();
  const auto paths = p.cards();
  struct Case {
    const char* id;
    std::function<std::string()> arrange;  // reaches the state, returns the card to tap
  };
  // Set by the "turning" case and read by the "faded" case, which needs the same card after its
  // partner has been found.
  int matchedA = -1;
  int waiting = -1;  // the picture the manager waits to pair once the due reports are in
  // The cases share one game and must run in this order, since each starts from the state the
  // previous one left. Together they use about 7.6 s from the moment the panel shows, so the
  // time-up popup cannot add a sound of its own.
  const Case cases[] = {
      {"face up", [&] { return paths[0]; }},
      {"turning",
       [&] {
         // Waits out the opening, so that the first tap below really turns the card.
         p.driver().stepSeconds(1.0);
         const auto [a, b] = p.pair(true);
         matchedA = a;
         p.tap(paths[a]);
         waiting = p.pictures()[static_cast<std::size_t>(a)];  // its own first tap reports
         // Three frames into the turn started by the first tap, the card is still moving, and the
         // loop's own tap lands on it in that state.
         p.driver().step(3);
         return paths[a];
       }},
      {"faded",
       [&] {
         // Completes the match begun in the "turning" case by tapping the rest of that picture,
         // then waits for the cards to fade. With the pair judged, no picture is waiting, hence
         // -1.
         const auto pics = p.pictures();
         for (std::size_t i = 0; i < paths.size(); ++i)
           if (static_cast<int>(i) != matchedA && pics[i] == pics[static_cast<std::size_t>(matchedA)]) p.tap(paths[i]);
         p.driver().stepSeconds(3.2);
         waiting = -1;
         return paths[static_cast<std::size_t>(matchedA)];
       }},
      {"no game running",
       [&] {
         // The flag is cleared directly instead of giving up, because giving up hides the grid and
         // there would be no card left to tap.
         p.driver().send({{"op", "set"}, {"path", kPanel}, {"component", "_CardGameManager"}, {"field", "gameStart"},
                          {"value", false}});
         // A face-down card is needed: it would turn in a running game, so its staying put can be
         // put down to the cleared flag. The empty string below means none was found and fails the
         // loop's first check.
         for (std::size_t i = 0; i < paths.size(); ++i)
           if (p.card(paths[i], "flipped") == false) return paths[i];
         return std::string();
       }},
  };
  for (const Case& c : cases) {
    const std::string target = c.arrange();
    ASSERT_FALSE(target.empty()) << c.id;
    const int left = p.manager("cardLeft").get<int>();
    // State and log position are read after arrange(), whose own taps also sound, so the
    // comparisons below cover this one tap alone.
    const json flipped = p.card(target, "flipped");
    const json turning = p.card(target, "turning");
    const int before = p.eventCount();
    ASSERT_EQ(p.tap(target)["ok"], true) << c.id;
    const auto sounds = p.events("oneshot", before);
    ASSERT_EQ(sounds.size(), 1u) << c.id;
    EXPECT_EQ(sounds[0]["clip"], "pz_test_pop") << c.id;
    EXPECT_EQ(p.card(target, "flipped"), flipped) << c.id;
    EXPECT_EQ(p.card(target, "turning"), turning) << c.id << ": the tap turned the card";
    // A report arrives some time after its tap. 0.7 s gives a wrongly accepted tap time to change
    // the count or the waiting picture.
    p.driver().stepSeconds(0.7);
    EXPECT_EQ(p.manager("cardLeft"), left) << c.id;
    EXPECT_EQ(p.manager("spriteSelected"), waiting) << c.id << ": the tap was reported";
  }
}

TEST(PuzzleE2E, AStartDuringAGameChangesNothing) {
  Puzzle p;
  p.openAndWaitFacesDown();
  const auto paths = p.cards();
  const auto pics = p.pictures();
  p.tap(paths[0]);
  p.driver().stepSeconds(0.6);
  EXPECT_EQ(p.call("_CardGameManager", "StartCardGame")["ok"], true);
  p.driver().step(1);
  EXPECT_EQ(p.cards(), paths);
  // Paths alone could look the same after a fresh deal of the same size, so the pictures are
  // compared as well.
  EXPECT_EQ(p.pictures(), pics);
  // 0 is the id of the tapped card here, not a mark for "none": the half-finished pair must
  // survive the second start.
  EXPECT_EQ(p.manager("cardSelected"), 0);
  EXPECT_EQ(p.card(paths[0], "flipped"), true);
  EXPECT_EQ(p.driver().send({{"op", "children"}, {"path", kCards}})["children"].size(), 8u);
  // The clock has run for about 1.05 + 0.6 = 1.65 s. Had the start reset it, it would show no more
  // than a frame or so.
  EXPECT_GT(p.manager("time").get<double>(), 1.0);
}

TEST(PuzzleE2E, ASliderValueOfFivePointSevenPlaysFiveByFiveAtTheNextStart) {
  Puzzle p;
  p.open();
  EXPECT_EQ(p.driver().send({{"op", "set"}, {"path", "FlipCardGame/SizeSlider"}, {"component", "Slider"},
                             {"field", "value"}, {"value", 5.7}})["ok"],
            true);
  EXPECT_EQ(p.driver().find("FlipCardGame/SizeLabel")["text"], "5 X 5");
  // Asked by class name instead of object path. 5.7 must be cut down to 5, as rounding would give
  // 6.
  EXPECT_EQ(p.driver().send({{"op", "get"}, {"class", "_CardGameManager"}, {"field", "gameSize"}})["value"], 5);
  EXPECT_EQ(p.cards().size(), 8u) << "the running game keeps its size";
  EXPECT_EQ(p.tap("FlipCardGame/GiveUpButton")["ok"], true);
  EXPECT_EQ(p.driver().find("FlipCardGame/PuzzleGrid")["active"], false);
  p.call("_CardGameManager", "StartCardGame");
  p.driver().step(1);
  const auto paths = p.cards();
  // 5 x 5 = 25 cells less the empty centre.
  ASSERT_EQ(paths.size(), 24u);
  EXPECT_EQ(p.driver().send({{"op", "children"}, {"path", kCards}})["children"].size(), 24u);
  // Cards shrink to 3 / 5 = 0.6 of their size and so does the spacing: 160 x 0.6 = 96 per cell,
  // and two cells out from the centre is 192. Id 12, the middle of 25, goes to the corner as id 4
  // does at size three.
  EXPECT_EQ(p.driver().find(paths[12])["localPosition"], json::array({192.0, 192.0, 0.0}));
  EXPECT_NEAR(p.driver().find(paths[0])["scale"][0].get<double>(), 0.6, 1e-6);
}

TEST(PuzzleE2E, APointerTapTurnsTheCardDrawnUnderIt) {
  Puzzle p;
  p.openAndWaitFacesDown();  // a restart inside the opening would meet the first opening's turn
  p.driver().send({{"op", "set"}, {"path", "FlipCardGame/SizeSlider"}, {"component", "Slider"}, {"field", "value"},
                   {"value", 4}});
  p.call("_CardGameManager", "GiveUp");
  p.call("_CardGameManager", "StartCardGame");
  p.driver().stepSeconds(1.4);
  const auto paths = p.cards();
  // An even size has no centre cell to leave out, so all 4 x 4 cells hold a card.
  ASSERT_EQ(paths.size(), 16u);
  for (int id : {0, 6, 15}) {
    // World positions in the panel are offsets from the screen centre (270, 480).
    const json at = p.driver().find(paths[static_cast<std::size_t>(id)])["position"];
    // Pressing 20 units off the middle shows that the card's area counts, not its exact centre. A
    // card at offset (100, 50) is pressed at (390, 510).
    const json canvas = json::array({270 + at[0].get<double>() + 20, 480 + at[1].get<double>() - 20});
    p.driver().send({{"op", "pointer"}, {"held", true}, {"at", canvas}});
    // The press is held across whole frames before the release, so that the game can see the
    // pointer go down and then up.
    p.driver().step(2);
    p.driver().send({{"op", "pointer"}, {"held", false}, {"at", canvas}});
    p.driver().step(2);
    // Every card is checked, not just the target, so a tap that reaches a neighbour or a second
    // card fails too.
    for (std::size_t k = 0; k < paths.size(); ++k)
      EXPECT_EQ(p.card(paths[k], "turning"), static_cast<int>(k) == id) << "tap on card " << id << ", card " << k;
    p.driver().stepSeconds(1.3);  // reported, judged (with the next one or alone) and settled
  }
}

// ---------------------------------------------------------------- the real play scene

class PlayScene {
 public:
  PlayScene() = default;
  DriverProcess& driver() { return d_; }
  // Polls in steps of 0.25 s, at most 80 with the default limit. The panel has to be found but not
  // active, as it stays closed until a level end opens it.
  bool reachMenu(double limitSeconds = 20) {
    for (double t = 0; t < limitSeconds; t += 0.25)
      if (d_.stepSeconds(0.25).value("scene", "") == "menu" && d_.find(kPanel).value("found", false)) return true;
    return false;
  }
  json get(const std::string& path, const std::string& component, const std::string& field) {
    return d_.send({{"op", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
  }
  // Looks objects up by component, so these tests do not depend on where the play scene keeps its
  // managers. The result is empty if there is none.
  std::string pathOf(const std::string& component) {
    return d_.send({{"op", "find"}, {"component", component}}).value("path", std::string());
  }
  // The first record after the first one that opens the puzzle, or -1.
  int firstFlaggedRecord() {
    const json levels = get(pathOf("LevelManager"), "LevelManager", "Levels");
    // Record 0 is skipped because a level end reads the flag of the next record, and no level
    // comes before the first.
    for (std::size_t i = 1; i < levels.size(); ++i)
      if (levels[i].value("isFlipCardGameAvailable", false)) return static_cast<int>(i);
    return -1;
  }
  bool activeInScene(const std::string& path) { return d_.find(path).value("activeInScene", false); }
  json completeLevel() {
    return d_.send({{"op", "call"}, {"path", pathOf("UIManager")}, {"component", "UIManager"},
                    {"method", "LevelCompleted"}, {"args", json::array()}});
  }

 private:
  DriverProcess d_;
};

TEST(PuzzleInPlayScene, OneOfTheFirstFiveLevelsOpensThePuzzle) {
  PlayScene s;
  ASSERT_TRUE(s.reachMenu());
  const int record = s.firstFlaggedRecord();
  ASSERT_GE(record, 1) << "no level record opens the puzzle";
  // Records count from 0, so the first five levels are records 0 to 4.
  EXPECT_LE(record, 4) << "a player should meet the puzzle within the first five levels";
  EXPECT_EQ(s.get(s.pathOf("GamePlayManager"), "GamePlayManager", "FlipCardGame"), json({{"ref", kPanel}}));
}

TEST(PuzzleInPlayScene, AFlaggedLevelOpensThePanelAndItsClaimPaysOnceAndReloads) {
  PlayScene s;
  ASSERT_TRUE(s.reachMenu());
  const int record = s.firstFlaggedRecord();
  ASSERT_GE(record, 1);
  // Play the level before the flagged record: the level end reads the next record's flag.
  s.driver().send({{"op", "setpref"}, {"key", "CurrentLevel"}, {"int", record - 1}});
  s.driver().send({{"op", "setpref"}, {"key", "Coins"}, {"int", 0}});
  s.driver().send({{"op", "delpref"}, {"key", "Bronze"}});
  // Called after the preferences are stored, so that the level is set up from them without
  // reloading the scene.
  ASSERT_EQ(s.driver().send({{"op", "call"}, {"path", s.pathOf("GamePlayManager")}, {"component", "GamePlayManager"},
                             {"method", "SetupGame"}, {"args", json::array()}})["ok"],
            true);
  EXPECT_FALSE(s.activeInScene(kPanel));
  ASSERT_EQ(s.completeLevel()["ok"], true);
  // 6.4 s and then 0.2 s more enclose the moment of opening: still closed at 6.4 s, open by 6.6 s.
  s.driver().stepSeconds(6.4);
  EXPECT_FALSE(s.activeInScene(kPanel)) << "opened before the level end's last step";
  s.driver().stepSeconds(0.2);
  ASSERT_TRUE(s.activeInScene(kPanel));
  // Read once the panel is open, so that anything the level end itself paid is in the baseline and
  // the later + 30 belongs to the claim alone.
  const int paid = s.driver().prefs()["ints"].value("Coins", 0);

  s.driver().stepSeconds(0.55);
  const json refs = s.get(kPanel, "_CardGameManager", "cards");
  ASSERT_EQ(refs.size(), 8u);
  std::map<int, std::vector<std::string>> byPicture;
  for (const json& r : refs) {
    const std::string path = r["ref"].get<std::string>();
    byPicture[s.get(path, "_Card", "spriteID").get<int>()].push_back(path);
  }
  s.driver().stepSeconds(1.0);
  const std::size_t beforeTaps = s.driver().send({{"op", "events"}, {"since", 0}})["next"].get<std::size_t>();
  for (const auto& [picture, list] : byPicture)
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
      ASSERT_EQ(s.driver().click(list[i])["ok"], true);
      ASSERT_EQ(s.driver().click(list[i + 1])["ok"], true);
      s.driver().stepSeconds(0.6);
    }
  const json tapEvents = s.driver().send({{"op", "events"}, {"since", beforeTaps}})["events"];
  // The clip is read from the scene instead of being named here, and other sounds are left out of
  // the count, since the real scene may play its own.
  const json popupClip = s.get(s.pathOf("GamePlayManager"), "GamePlayManager", "popup");
  int taps = 0;
  for (const json& e : tapEvents)
    if (e["kind"] == "oneshot" && e["clip"] == popupClip) ++taps;
  EXPECT_EQ(taps, 8) << "every tap plays the spawner's popup clip";
  EXPECT_EQ(s.get(kPanel, "_CardGameManager", "cardLeft"), 0);
  ASSERT_TRUE(s.activeInScene("FlipCardGame/ClaimButton"));
  EXPECT_FALSE(s.activeInScene("FlipCardGame/Countdown"));
  EXPECT_FALSE(s.activeInScene("FlipCardGame/PuzzleGrid"));

  const std::size_t beforeClaim = s.driver().send({{"op", "events"}, {"since", 0}})["next"].get<std::size_t>();
  ASSERT_EQ(s.driver().click("FlipCardGame/ClaimButton")["ok"], true);
  // The reply is ignored on purpose; the balance checked next tells whether the second press paid.
  s.driver().click("FlipCardGame/ClaimButton");
  EXPECT_EQ(s.driver().prefs()["ints"].value("Coins", 0), paid + 30) << "the claim pays 30 once, and only the claim pays";
  s.driver().stepSeconds(1.6);
  int loads = 0;
  const json claimEvents = s.driver().send({{"op", "events"}, {"since", beforeClaim}})["events"];
  for (const json& e : claimEvents)
    if (e["kind"] == "scene.load") {
      ++loads;
      EXPECT_EQ(e["index"], 1);
    }
  EXPECT_EQ(loads, 1);
  ASSERT_TRUE(s.reachMenu());
  EXPECT_FALSE(s.activeInScene(kPanel)) << "the reloaded play scene starts with the puzzle closed";
  EXPECT_EQ(s.driver().prefs()["ints"].value("Coins", 0), paid + 30);
  EXPECT_EQ(s.driver().finish(), 0);
}

}  // namespace

