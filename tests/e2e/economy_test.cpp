// [Economy][E2E] Over the real binary and content: mission claims across
// reloads and restarts, the finished mission list, buying and equipping
// characters, the bronze reward page and the menu chest against the clock.
#include <gtest/gtest.h>

#include <string>

#include "common/driver_process.h"

namespace {

using nlohmann::json;
using testing_support::DriverProcess;

// kPage, kShop and kBronze end in a slash, so a child's name follows them directly. kLevels and
// kFruits stop inside a name: kLevels + "Claim" gives MLevelsClaim, a control beside MLevelsText
// and not a child of it. kChest has no slash, so its label is reached with "/ChestTimer".
const std::string kPage = "MissionsCanvas/PageMissions/";
const std::string kLevels = kPage + "MLevelsPanel/MLevels";
const std::string kFruits = kPage + "MFruitsPanel/MFruits";
const std::string kCoins = "MenuCanvas/coinPanel/MenuCoins";
const std::string kShop = "ShopCanvas/pageShop/";
const std::string kBronze = "BronzeCanvas/PuzzleGame/";
const std::string kChest = "MenuCanvas/Menu/Chest";

// A reply without an "ok" field counts as refused. The check is an EXPECT, so a refusal is
// recorded with the whole reply and the test goes on; the reply is handed back so that a read can
// be checked and used in one expression.
json ok(const json& reply) {
  EXPECT_EQ(reply.value("ok", false), true) << reply.dump();
  return reply;
}

void setInt(DriverProcess& d, const std::string& key, int value) {
  ok(d.send({{"op", "setpref"}, {"key", key}, {"int", value}}));
}

// The fallback of -1 keeps a key that was never written apart from one stored as 0; several tests
// rely on that difference.
int intPref(DriverProcess& d, const std::string& key, int fallback = -1) {
  const json ints = d.prefs()["ints"];
  return ints.contains(key) ? ints[key].get<int>() : fallback;
}

// Steps until the play scene is up and its first frame has run.
void untilMenu(DriverProcess& d) {
  // At most 40 steps of 0.25 s, so 10 s of game time. The scene is looked at only after a step,
  // which means a menu that is already up also satisfies this on the first pass.
  for (int i = 0; i < 40; ++i) {
    const json r = d.stepSeconds(0.25);
    if (r["scene"] == "menu") return;
  }
  ADD_FAILURE() << "the play scene never came up";
}

// A fresh store past the terms panel, in the menu.
void toMenu(DriverProcess& d) {
  // Written before the play scene is awaited, so the consent is already stored when the menu comes
  // up. Tests that need other stored values from the start write them before calling toMenu.
  setInt(d, "Terms", 1);
  untilMenu(d);
}

// Back to the menu the way the game does it: a reload through the loading screen.
void reload(DriverProcess& d) {
  ok(d.send({{"op", "call"}, {"path", "UIManager"}, {"component", "UIManager"}, {"method", "Retry"}}));
  // Leaves the old scene first, one frame at a time and for at most 8 frames. The work is in the
  // condition, hence the empty body. Without this, untilMenu could return on the scene that is
  // about to be unloaded.
  for (int i = 0; i < 8 && d.step(1)["scene"] == "menu"; ++i) {
  }
  untilMenu(d);
}

std::string text(DriverProcess& d, const std::string& path) {
  const json f = d.find(path);
  EXPECT_EQ(f.value("found", false), true) << path;
  return f.value("text", json("")).is_string() ? f["text"].get<std::string>() : "";
}

// The object must exist even when the caller expects it hidden, so a mistyped path fails the test
// instead of passing as "not shown".
bool shown(DriverProcess& d, const std::string& path) {
  const json f = d.find(path);
  EXPECT_EQ(f.value("found", false), true) << path;
  return f.value("activeInScene", false);
}

TEST(EconomyE2E, AGoalMetBeforeAReloadIsClaimedForExactlyTheShownReward) {
  DriverProcess d;
  toMenu(d);
  EXPECT_FALSE(shown(d, kPage));
  EXPECT_FALSE(shown(d, kLevels + "Claim"));
  EXPECT_EQ(text(d, kLevels + "Text"), "Complete 3 levels");

  // Three levels meet the goal "Complete 3 levels" exactly. The wallet starts at 7 and not 0, so
  // that a reward added to it (7 + 40 = 47) differs from one that overwrites it.
  setInt(d, "CurrentLevel", 3);  // three levels completed
  setInt(d, "Coins", 7);
  reload(d);
  ASSERT_TRUE(shown(d, kPage)) << "a waiting claim opens the missions page";
  ASSERT_TRUE(shown(d, kLevels + "Claim"));
  const int reward = std::stoi(text(d, kLevels + "Price"));
  EXPECT_EQ(reward, 40);
  ok(d.click(kLevels + "Claim"));
  EXPECT_EQ(intPref(d, "Coins"), 7 + reward);
  EXPECT_EQ(text(d, kCoins), std::to_string(7 + reward));
  // The claim moves the row on to the next mission at once, without a reload. Three completed
  // levels fall short of its five, so no new claim may appear.
  EXPECT_EQ(text(d, kLevels + "Text"), "Complete 5 levels");
  EXPECT_EQ(text(d, kLevels + "Price"), "50");
  EXPECT_FALSE(shown(d, kLevels + "Claim"));
  EXPECT_EQ(intPref(d, "MissionClaim"), 0);
  // The flight shows and is gone 1.5 s later.
  EXPECT_TRUE(shown(d, "CoinFlightCanvas/CoinAnim/FlightCoin0"));
  d.stepSeconds(1.6);
  EXPECT_FALSE(shown(d, "CoinFlightCanvas/CoinAnim/FlightCoin0"));
}

TEST(EconomyE2E, AClaimWaitsThroughAReloadAndARestartAndIsPaidOnce) {
  // The first process keeps its folder (and so the store file) until the test ends.
  DriverProcess first;
  // The helpers go through this pointer, so the same calls serve the second process later while
  // the first object stays in scope.
  DriverProcess* d = &first;
  toMenu(*d);
  setInt(*d, "CoinPot", 5);
  setInt(*d, "Coins", 0);
  reload(*d);
  const std::string pots = kPage + "MPotsPanel/MPots";
  ASSERT_TRUE(shown(*d, pots + "Claim"));
  // Meeting the goal already moves the mission index on, raises the claim flag and empties the
  // counter, all before any coins are paid. The row must still show the old mission until the
  // claim, which is why its text is checked after the reload.
  EXPECT_EQ(intPref(*d, "CurrentMission2"), 1);
  EXPECT_EQ(intPref(*d, "MissionClaim2"), 1);
  EXPECT_EQ(intPref(*d, "CoinPot"), 0);

  reload(*d);
  ASSERT_TRUE(shown(*d, pots + "Claim")) << "a reload keeps the claim";
  EXPECT_EQ(text(*d, pots + "Text"), "Smash 5 coin pots");

  first.kill();  // the app dies before the claim
  // Started on the first process's store file. The consent is in that file too, so untilMenu is
  // enough here and toMenu is not needed.
  DriverProcess second({}, first.prefsFile());
  d = &second;
  untilMenu(*d);
  ASSERT_TRUE(shown(*d, pots + "Claim")) << "a restart keeps the claim";
  EXPECT_EQ(text(*d, pots + "Price"), "30");
  ok(d->click(pots + "Claim"));
  EXPECT_EQ(intPref(*d, "Coins"), 30);
  // Sent without ok(), because this click has to be refused.
  EXPECT_FALSE(d->click(pots + "Claim").value("ok", true)) << "the claim control is gone";
  // A reload reads the store again, so a claim flag left behind would bring the control back here
  // and could pay another 30.
  reload(*d);
  EXPECT_FALSE(shown(*d, pots + "Claim"));
  EXPECT_EQ(intPref(*d, "Coins"), 30) << "paid once";
  EXPECT_EQ(text(*d, pots + "Text"), "Smash 10 coin pots");
}

TEST(EconomyE2E, TheLastMissionClaimedShowsTheFinishedLookAndFruitSmashesGoOn) {
  DriverProcess d;
  // Both values are stored before the menu comes up, so the claim is waiting on arrival and no
  // reload is needed. Coins is left unset, which makes the 400 checked below the whole reward.
  setInt(d, "CurrentMission3", 9);  // the last apple mission
  setInt(d, "Apple", 300);
  toMenu(d);
  ASSERT_TRUE(shown(d, kFruits + "Claim"));
  ok(d.click(kFruits + "Claim"));
  EXPECT_EQ(intPref(d, "Coins"), 400);
  EXPECT_EQ(text(d, kFruits + "Text"), "All apple missions done!");
  EXPECT_FALSE(shown(d, kFruits + "Price"));
  EXPECT_FALSE(shown(d, kFruits + "Claim"));
  EXPECT_EQ(intPref(d, "CurrentMission3"), 10);

  // The missions page opened itself for the waiting claim, so it is closed before Start is
  // pressed.
  ok(d.click(kPage + "CloseM"));
  ok(d.click("MenuCanvas/Menu/Start"));
  ok(d.send({{"op", "pointer"}, {"held", true}}));
  d.stepSeconds(4);
  const json score = ok(d.send({{"op", "get"}, {"path", "UIManager"}, {"component", "UIManager"}, {"field", "Score"}}));
  // Guards the next check: an apple count of 0 says something only if the held pointer really
  // smashed items during the 4 s.
  EXPECT_GT(score["value"].get<int>(), 0) << "items are smashed";
  EXPECT_EQ(intPref(d, "Apple"), 0) << "no mission counts them";
  EXPECT_EQ(intPref(d, "CurrentMission3"), 10);
  reload(d);
  EXPECT_EQ(text(d, kFruits + "Text"), "All apple missions done!");
  EXPECT_FALSE(shown(d, kFruits + "Claim"));
}

TEST(EconomyE2E, BuyingNeedsThePriceAndLeavingEquipsTheChosenCharacter) {
  DriverProcess d;
  setInt(d, "Coins", 300);  // exactly the robot's price
  toMenu(d);
  ok(d.click("MenuCanvas/Menu/MenuRow/Shop"));
  ASSERT_TRUE(shown(d, kShop));
  ok(d.click(kShop + "Next"));
  EXPECT_EQ(text(d, kShop + "ShopPlayerName"), "Robot");
  EXPECT_EQ(text(d, kShop + "ShopPrice"), "300");
  ASSERT_TRUE(shown(d, kShop + "Buy"));
  EXPECT_FALSE(shown(d, kShop + "Select"));
  ok(d.click(kShop + "Buy"));
  // Buying takes the full price (300 - 300 = 0), marks the robot as owned and makes it the stored
  // player in one click. Select takes the place of Buy.
  EXPECT_EQ(intPref(d, "Coins"), 0);
  EXPECT_EQ(intPref(d, "Character1"), 1);
  EXPECT_EQ(intPref(d, "Player"), 1);
  EXPECT_EQ(intPref(d, "Character0"), -1) << "never written for character 0";
  EXPECT_TRUE(shown(d, kShop + "Select"));
  EXPECT_EQ(d.find(kShop + "Select")["sprite"], "econ_select_choose");

  setInt(d, "Coins", 599);  // one short of the ninja
  ok(d.click(kShop + "Next"));
  ok(d.click(kShop + "Buy"));
  ASSERT_TRUE(shown(d, kShop + "ShopPopup"));
  EXPECT_EQ(d.find(kShop + "ShopPopup/ShopPopupPicture")["sprite"], "econ_char_ninja");
  // A refused purchase leaves the wallet, the ownership key and the stored player as they were.
  EXPECT_EQ(intPref(d, "Coins"), 599);
  EXPECT_EQ(intPref(d, "Character2"), -1);
  EXPECT_EQ(intPref(d, "Player"), 1);
  ok(d.click(kShop + "ShopPopup/ShopPopupClose"));
  d.stepSeconds(0.3);
  EXPECT_FALSE(shown(d, kShop + "ShopPopup")) << "the popup's own control closes it";

  // The shop is still on the ninja, so two steps back pass the robot and reach the chef.
  ok(d.click(kShop + "Previous"));
  ok(d.click(kShop + "Previous"));
  ok(d.click(kShop + "Select"));  // back to the chef
  EXPECT_EQ(intPref(d, "Player"), 0);
  EXPECT_EQ(d.find(kShop + "Select")["sprite"], "econ_select_using");
  ok(d.click(kShop + "Next"));
  // The robot is already owned, so choosing it again goes through Select and not Buy.
  ok(d.click(kShop + "Select"));
  EXPECT_EQ(intPref(d, "Player"), 1);
  ok(d.click(kShop + "Game"));
  EXPECT_FALSE(shown(d, kShop));
  EXPECT_TRUE(shown(d, "MenuCanvas/Menu"));
  EXPECT_TRUE(shown(d, "Characters/Robot"));
  EXPECT_FALSE(shown(d, "Characters/Chef"));
  // Swapping the visible model is not enough: the reference held by GamePlayManager must point to
  // the same character.
  const json anim = ok(d.send({{"op", "get"}, {"path", "GamePlay"}, {"component", "GamePlayManager"}, {"field", "PlayerAnim"}}));
  EXPECT_EQ(anim["value"], json({{"ref", "Characters/Robot"}}));
  reload(d);
  EXPECT_TRUE(shown(d, "Characters/Robot")) << "the choice is kept";
}

TEST(EconomyE2E, ThreeRevealsThenTheClaimCloseTheBronzePage) {
  DriverProcess d;
  setInt(d, "Bronze", 3);
  setInt(d, "Coins", 0);
  toMenu(d);
  ok(d.send({{"op", "activate"}, {"path", "BronzeCanvas/PuzzleGame"}, {"active", true}}));  // as the completion does
  d.step(1);
  EXPECT_FALSE(shown(d, kBronze + "BronzeClaim"));
  // The prizes are not fixed here. Each one is read from its label and added up, and the wallet
  // must match the running sum after every reveal.
  int paid = 0;
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const std::string coin = kBronze + "Mystery" + std::to_string(k);
    ok(d.click(coin));
    EXPECT_EQ(d.find(coin)["interactable"], false);
    const json star = ok(d.send({{"op", "get"}, {"path", kBronze + "Star" + std::to_string(k)}, {"component", "TweenScale"},
                                 {"field", "first"}}));
    EXPECT_EQ(star["value"], false) << "the star popped";
    // The claim control appears with the third click itself, before that coin's reveal has run its
    // time.
    EXPECT_EQ(shown(d, kBronze + "BronzeClaim"), k == 3);
    // The prize label and the wallet are read only after the reveal has had a little over a
    // second.
    d.stepSeconds(1.05);
    const std::string value = text(d, coin + "/Mystery" + std::to_string(k) + "Value");
    // Fatal on purpose, since std::stoi throws on an empty string.
    ASSERT_FALSE(value.empty());
    paid += std::stoi(value);
    EXPECT_EQ(intPref(d, "Coins"), paid);
    EXPECT_EQ(text(d, kBronze + "BronzeWallet"), std::to_string(paid));
  }
  // The click is accepted but must have no effect. An opened coin turns non-interactable, so one
  // that is still interactable was not opened.
  ok(d.click(kBronze + "Mystery4"));
  EXPECT_EQ(d.find(kBronze + "Mystery4")["interactable"], true) << "a fourth coin stays shut";
  ok(d.click(kBronze + "BronzeClaim"));
  EXPECT_EQ(intPref(d, "Bronze"), 0);
  EXPECT_EQ(ok(d.send({{"op", "get"}, {"class", "FreeRewards"}, {"field", "ClickCount"}}))["value"], 0);
  d.stepSeconds(1.05);
  EXPECT_FALSE(shown(d, "BronzeCanvas/PuzzleGame"));
  EXPECT_EQ(intPref(d, "Coins"), paid) << "the claim itself pays nothing";
}

TEST(EconomyE2E, TheChestOpensOnAFreshStoreAndAgainFourHoursLater) {
  DriverProcess d;
  setInt(d, "Coins", 10);
  toMenu(d);
  EXPECT_EQ(text(d, kChest + "/ChestTimer"), "Ready!");
  EXPECT_EQ(d.find(kChest)["interactable"], true);
  ok(d.click(kChest));
  EXPECT_EQ(intPref(d, "Coins"), 40);
  EXPECT_EQ(text(d, kCoins), "40");
  const json strings = d.prefs()["strings"];
  ASSERT_TRUE(strings.contains("LastButtonOpen"));
  const std::string stored = strings["LastButtonOpen"];
  // Checked before the conversions below, because std::stoull stops quietly at the first character
  // that is not a digit.
  EXPECT_EQ(stored.find_first_not_of("0123456789"), std::string::npos) << stored;
  const json clock = ok(d.send({{"op", "clock"}}));
  EXPECT_LE(std::stoull(stored), std::stoull(clock["ticks"].get<std::string>()));
  // Above 2^53 a double can no longer hold every integer, so the value is stored as a decimal
  // string and compared as an unsigned 64-bit number.
  EXPECT_GT(std::stoull(stored), 1ULL << 53) << "ticks since year 1 pass 2^53";

  // Half a second past the opening leaves 3:59:59.5, shown as 3:59:59. The clock also runs on in
  // real time, and the half second keeps the label from sitting right on a boundary.
  ok(d.send({{"op", "clock"}, {"advance", 0.5}}));
  d.step(1);
  EXPECT_EQ(text(d, kChest + "/ChestTimer"), "3:59:59");
  EXPECT_EQ(d.find(kChest)["interactable"], false);
  EXPECT_FALSE(d.click(kChest).value("ok", true)) << "shut while it waits";
  ok(d.send({{"op", "clock"}, {"advance", 3 * 3600}}));
  d.step(1);
  EXPECT_EQ(text(d, kChest + "/ChestTimer"), "0:59:59");
  // The advances now add up to 4 h and 0.5 s, just past the wait.
  ok(d.send({{"op", "clock"}, {"advance", 3600}}));
  d.step(1);
  EXPECT_EQ(text(d, kChest + "/ChestTimer"), "Ready!");
  EXPECT_EQ(d.find(kChest)["interactable"], true);
  ok(d.click(kChest));
  EXPECT_EQ(intPref(d, "Coins"), 70);
}

TEST(EconomyE2E, TheClockOpReadsAndMovesTheWallClockInDecimalTicks) {
  DriverProcess d;
  const json set = ok(d.send({{"op", "clock"}, {"set", "638700000000000000"}}));
  const unsigned long long at = std::stoull(set["ticks"].get<std::string>());
  // The clock keeps running after it is set, so the reading may lie above the set value, but by
  // less than one second, which is 10,000,000 ticks.
  EXPECT_GE(at, 638700000000000000ULL);
  EXPECT_LT(at, 638700000000000000ULL + 10'000'000ULL);
  const json moved = ok(d.send({{"op", "clock"}, {"advance", 14400}}));
  // Four hours are 14400 s, or 144,000,000,000 ticks. Only a lower bound is checked, as real time
  // passes between the two calls.
  EXPECT_GE(std::stoull(moved["ticks"].get<std::string>()), at + 14400ULL * 10'000'000ULL);
  // Sent without ok(), since both must be refused: a negative tick count, and an advance that is
  // not a number.
  EXPECT_EQ(d.send({{"op", "clock"}, {"set", "-5"}})["ok"], false);
  EXPECT_EQ(d.send({{"op", "clock"}, {"advance", "soon"}})["ok"], false);
}

}  // namespace
