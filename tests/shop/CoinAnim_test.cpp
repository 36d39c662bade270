// The coin flight: which coins show, where they start, when they arrive and
// when they hide, for one flight, an empty one, overlapping ones and a
// flight larger than the coin set.
#include <gtest/gtest.h>

#include <cmath>

#include "common/engine_fixture.h"
#include "engine/ui.h"
#include "shop/CoinAnim.h"
#include "shop/MoveCoins.h"

namespace {

// Each test launches coins with MoveCoins, advances the engine by frames or seconds, then reads
// which coins are active and where they stand. The fixture writes a small scene as text: a
// counter, and a flight object holding eight inactive coins. It starts the engine and steps once
// before taking CoinAnim::instance, so no test begins without a live flight. A second fixture
// repeats the landing check for coins on a canvas, where anchors make local positions useless for
// comparison.
constexpr int kCoins = 8;
const engine::Vec3 kFrom{100, 200, 0};
// Must equal the position of "counter" in the scene text, since arrivals are measured against it.
const engine::Vec3 kTarget{420, 900, 0};

class CoinAnimTest : public testing_support::EngineTest {
 protected:
  // Names and child objects come from the same loop, so each AllCoins entry has a coin to refer
  // to; the comma is left out only for k = 0.
  void SetUp() override {
    std::string coins, ids;
    for (int k = 0; k < kCoins; ++k) {
      coins += std::string(k ? "," : "") + R"({"id":"coin)" + std::to_string(k) + R"(","active":false})";
      ids += std::string(k ? "," : "") + "\"coin" + std::to_string(k) + "\"";
    }
    addScene("menu", R"({"objects":[
      {"id":"counter","position":[420,900,0]},
      {"id":"flight","components":[{"type":"CoinAnim","Target":"counter","AllCoins":[)" + ids + R"(]}],
       "children":[)" + coins + "]}]}");
    ASSERT_TRUE(start());
    step();
    flight = CoinAnim::instance.get();
    ASSERT_NE(flight, nullptr);
  }
  engine::SceneObject& coin(int k) { return *find("coin" + std::to_string(k)); }
  // Counts across the whole set, so a coin switched on by the test itself is included too.
  int shown() {
    int n = 0;
    for (int k = 0; k < kCoins; ++k) n += coin(k).activeSelf() ? 1 : 0;
    return n;
  }
  static float distance(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
  }
  CoinAnim* flight = nullptr;
};

TEST_F(CoinAnimTest, FiveCoinsShowScatteredHoldFlyAndHide) {
  flight->MoveCoins(5, kFrom);
  EXPECT_NE(logText().find("amount5"), std::string::npos);
  ASSERT_EQ(shown(), 5);
  // Hides the fixture's start() inside this test; the saved points serve as the reference for the
  // hold check.
  std::vector<engine::Vec3> start;
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(coin(k).activeSelf());
    const engine::Vec3 p = coin(k).transform().position();
    start.push_back(p);
    EXPECT_GE(p.x - kFrom.x, -60.f);
    EXPECT_LE(p.x - kFrom.x, 179.f);
    EXPECT_GE(p.y - kFrom.y, -60.f);
    EXPECT_LE(p.y - kFrom.y, 199.f);
    EXPECT_EQ(p.z, kFrom.z);
  }
  // Coins are taken from the front of the list, so a flight of five leaves indices 5 to 7 alone.
  for (int k = 5; k < kCoins; ++k) EXPECT_FALSE(coin(k).activeSelf()) << k;

  step(11);  // 0.183 s: still held where they showed
  for (int k = 0; k < 5; ++k) EXPECT_LT(distance(coin(k).transform().position(), start[k]), 1e-3f) << k;
  // 11 + 62 = 73 frames at 60 per second.
  step(62);  // 1.217 s: arrived together
  for (int k = 0; k < 5; ++k) EXPECT_LT(distance(coin(k).transform().position(), kTarget), 1e-2f) << k;
  step(16);  // 1.483 s: still shown at the counter
  EXPECT_EQ(shown(), 5);
  // Frames 89 and 91 bracket the hide, which leaves one frame of slack on either side of 1.5 s.
  step(2);  // 1.517 s: hidden
  EXPECT_EQ(shown(), 0);
}

TEST_F(CoinAnimTest, ScatterUsesTheWholeOffsetRangeAndNoMore) {
  // Scripted draws beyond the ranges are clamped into them: x in [-60, 180), y in [-60, 200).
  engine.random().scriptInts({-60, -60, 179, 199, -500, 500});
  // Draws are used in pairs, x before y, so coin 2 gets -500 and 500.
  flight->MoveCoins(3, kFrom);
  struct Case {
    int coin;
    float dx, dy;
  };
  // The upper bounds are exclusive: coin 2's 500 becomes 199, not 200, and its -500 becomes -60.
  for (const Case& c : {Case{0, -60, -60}, Case{1, 179, 199}, Case{2, -60, 199}}) {
    const engine::Vec3 p = coin(c.coin).transform().position();
    EXPECT_EQ(p.x, kFrom.x + c.dx) << "coin " << c.coin;
    EXPECT_EQ(p.y, kFrom.y + c.dy) << "coin " << c.coin;
  }
}

TEST_F(CoinAnimTest, AnEmptyFlightShowsNothingAndStillHidesEverything) {
  coin(6).setActive(true);  // left over from elsewhere
  flight->MoveCoins(0, kFrom);
  // The one coin is number 6, switched on above: an empty flight neither shows nor hides anything
  // at the moment of the call.
  EXPECT_EQ(shown(), 1);
  EXPECT_TRUE(flight->isCallPending("InvokeCoinOff"));
  // The delayed hide clears the whole set, which is why coin 6 goes out although no flight used
  // it.
  stepSeconds(1.52f);
  EXPECT_EQ(shown(), 0);
  flight->MoveCoins(-3, kFrom);
  EXPECT_EQ(shown(), 0);
}

TEST_F(CoinAnimTest, TheFirstFlightsHideCutsASecondOneShort) {
  flight->MoveCoins(5, kFrom);
  stepSeconds(1.0f);
  flight->MoveCoins(7, {300, 300, 0});
  EXPECT_EQ(shown(), 7);
  const engine::Vec3 second = coin(0).transform().position();
  // The farthest scatter is about 268 units (179 across, 199 up), so 300 admits any fresh start.
  EXPECT_LT(distance(second, {300, 300, 0}), 300.f) << "a coin still flying the first burst starts the second afresh";
  stepSeconds(0.1f);
  EXPECT_LT(distance(coin(0).transform().position(), second), 1e-3f) << "and is held, not pulled along the old path";
  stepSeconds(0.42f);  // 1.52 s after the first call
  // The second flight is only 0.52 s old here; the first call's hide still fires at 1.5 s and
  // takes all seven coins.
  EXPECT_EQ(shown(), 0);
}

TEST_F(CoinAnimTest, AFlightLargerThanTheCoinSetShowsWhatThereIs) {
  flight->MoveCoins(kCoins + 2, kFrom);
  EXPECT_EQ(shown(), kCoins);
  EXPECT_NE(logText().find("10 coins asked, 8 authored"), std::string::npos) << logText();
  stepSeconds(1.52f);
  EXPECT_EQ(shown(), 0);
}

// Interface coins fly between drawn points: the canvas point of the start and
// of the target, whatever their anchors.
class InterfaceCoinAnimTest : public testing_support::EngineTest {
 protected:
  // Counter and coins sit under different canvases and parents, with the counter's panel anchored
  // top right, so a flight that copied local positions would miss.
  void SetUp() override {
    addScene("menu", R"({"objects":[
      {"id":"hud","components":[{"type":"Canvas"},{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"size":[0,0]}],
       "children":[{"id":"panel","position":[-115,-52,0],"components":[{"type":"RectTransform","anchorMin":[1,1],"anchorMax":[1,1],"size":[200,64]}],
                    "children":[{"id":"counter","position":[24,0,0],"components":[{"type":"RectTransform","size":[130,56]}]}]},
                   {"id":"claim","position":[0,-200,0],"components":[{"type":"RectTransform","size":[220,90]}]}]},
      {"id":"overlay","components":[{"type":"Canvas"},{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"size":[0,0]}],
       "children":[{"id":"flight","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"size":[0,0]},
                      {"type":"CoinAnim","Target":"counter","AllCoins":["coin0","coin1"]}],
                    "children":[{"id":"coin0","active":false,"components":[{"type":"RectTransform","size":[44,44]}]},
                                {"id":"coin1","active":false,"components":[{"type":"RectTransform","size":[44,44]}]}]}]}]})");
    ASSERT_TRUE(start());
    step();
  }
  engine::Vec2 drawnCentre(const char* id) {
    const auto r = component<engine::RectTransform>(id)->canvasRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
};

TEST_F(InterfaceCoinAnimTest, CoinsShowAroundTheDrawnStartAndLandOnTheDrawnCounter) {
  const engine::SceneObject& claim = *find("claim");
  const engine::Vec3 from = MoveCoins::PointOf(claim);
  // Claim is placed from the middle of the 540 by 960 canvas: 540 / 2 + 0 = 270 and 960 / 2 - 200
  // = 280.
  EXPECT_FLOAT_EQ(from.x, 270.f);
  EXPECT_FLOAT_EQ(from.y, 280.f);
  engine.random().scriptInts({-60, 199, 0, 0});
  CoinAnim::instance->MoveCoins(2, from);
  EXPECT_FLOAT_EQ(drawnCentre("coin0").x, 210.f);
  EXPECT_FLOAT_EQ(drawnCentre("coin0").y, 479.f);
  // Late enough for the coins to have landed, early enough that they are not yet hidden.
  stepSeconds(1.25f);
  for (const char* coin : {"coin0", "coin1"}) {
    // The panel lies 115 left of the right edge and the counter 24 right of the panel: 449.
    EXPECT_NEAR(drawnCentre(coin).x, 540.f - 115.f + 24.f, 0.01f) << coin;
    EXPECT_NEAR(drawnCentre(coin).y, 960.f - 52.f, 0.01f) << coin;
  }
}

}  // namespace
