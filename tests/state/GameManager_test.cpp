// GameManager: every property reads its own key on every access, booleans
// read true only for a stored 1, the wallet never caches, and counters stay within a billion
// either way whatever the store holds, so sums saturate instead of overflowing.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "common/engine_fixture.h"
#include "state/GameManager.h"

namespace {

class GameManagerTest : public testing_support::EngineTest {};

// One row per stored property. The get and set members are wrapped in lambdas because each
// GameManager getter and setter share one overloaded name, so the argument list has to pick the
// overload.
struct IntProperty {
  const char* key;
  std::function<int()> get;
  std::function<void(int)> set;
};

// The key strings are the names under which values are saved, and several differ from the
// property: TotalCoins uses "Coins", CurrentPlayer uses "Player". Changing a key, even its
// spelling as in "Sqaush", would leave values already saved under the old one unread.
std::vector<IntProperty> intProperties() {
  return {
      {"Player's HighScore", [] { return GameManager::HighScore(); }, [](int v) { GameManager::HighScore(v); }},
      {"Bronze", [] { return GameManager::Bronze(); }, [](int v) { GameManager::Bronze(v); }},
      {"CurrentLevel", [] { return GameManager::CurrentLevel(); }, [](int v) { GameManager::CurrentLevel(v); }},
      {"PowerUp", [] { return GameManager::PowerUp(); }, [](int v) { GameManager::PowerUp(v); }},
      {"CurrentMission", [] { return GameManager::CurrentMission(); }, [](int v) { GameManager::CurrentMission(v); }},
      {"CurrentMission2", [] { return GameManager::CurrentMission2(); }, [](int v) { GameManager::CurrentMission2(v); }},
      {"CurrentMission3", [] { return GameManager::CurrentMission3(); }, [](int v) { GameManager::CurrentMission3(v); }},
      {"CoinPot", [] { return GameManager::CoinPot(); }, [](int v) { GameManager::CoinPot(v); }},
      {"Apple", [] { return GameManager::Apple(); }, [](int v) { GameManager::Apple(v); }},
      {"Potato", [] { return GameManager::Potato(); }, [](int v) { GameManager::Potato(v); }},
      {"Orange", [] { return GameManager::Orange(); }, [](int v) { GameManager::Orange(v); }},
      {"EggPlant", [] { return GameManager::EggPlant(); }, [](int v) { GameManager::EggPlant(v); }},
      {"Sqaush", [] { return GameManager::Sqaush(); }, [](int v) { GameManager::Sqaush(v); }},
      {"Coconut", [] { return GameManager::Coconut(); }, [](int v) { GameManager::Coconut(v); }},
      {"Coins", [] { return GameManager::TotalCoins(); }, [](int v) { GameManager::TotalCoins(v); }},
      {"Player", [] { return GameManager::CurrentPlayer(); }, [](int v) { GameManager::CurrentPlayer(v); }},
      {"Theme", [] { return GameManager::CurrentTheme(); }, [](int v) { GameManager::CurrentTheme(v); }},
  };
}

TEST_F(GameManagerTest, EachIntPropertyOwnsExactlyItsKey) {
  for (const IntProperty& p : intProperties()) {
    EXPECT_EQ(p.get(), 0) << p.key << " on a fresh store";
    p.set(-37);
    // The fallback 99 differs from the -37 just set, so a setter that wrote to another key shows
    // up as 99 here.
    EXPECT_EQ(engine.prefs().getInt(p.key, 99), -37) << p.key;
    engine.prefs().setInt(p.key, 5);  // a write by anyone else is seen at once
    EXPECT_EQ(p.get(), 5) << p.key;
    // The count covers the whole int store, so it catches a getter or setter that touches a second
    // key as well as its own.
    EXPECT_EQ(engine.prefs().ints().size(), 1u) << p.key << " wrote a second key";
    // Without this the next property would find two ints in the store and fail the size check.
    engine.prefs().deleteKey(p.key);
  }
}

TEST_F(GameManagerTest, BooleansReadTrueOnlyForAStoredOne) {
  struct Case {
    const char* id;
    std::optional<int> stored;
    bool want;
  };
  // An absent key reads true, so both settings start switched on, while a stored 2 or -1 reads
  // false: the test is equality with 1, not non-zero.
  const Case cases[] = {{"absent", std::nullopt, true}, {"one", 1, true}, {"zero", 0, false},
                        {"two", 2, false},              {"minus", -1, false}};
  for (const char* key : {"GameSound", "GameVibration"}) {
    for (const Case& c : cases) {
      // Clears what the previous case stored, so that a case with no stored value really runs
      // against a missing key.
      engine.prefs().deleteKey(key);
      if (c.stored) engine.prefs().setInt(key, *c.stored);
      // The std::string makes this a comparison of text; two const char pointers would be compared
      // by address.
      const bool got = std::string(key) == "GameSound" ? GameManager::Sound() : GameManager::Vibration();
      EXPECT_EQ(got, c.want) << key << " " << c.id;
    }
  }
  GameManager::Sound(false);
  EXPECT_EQ(engine.prefs().getInt("GameSound", 9), 0);
  GameManager::Sound(true);
  EXPECT_EQ(engine.prefs().getInt("GameSound", 9), 1);
}

TEST_F(GameManagerTest, ScoreAndStageLiveOnlyInTheProcess) {
  GameManager::score(12);
  GameManager::Stage(3);
  EXPECT_EQ(GameManager::score(), 12);
  EXPECT_EQ(GameManager::Stage(), 3);
  // Checked after both setters and getters have run, so neither direction may touch the store.
  EXPECT_TRUE(engine.prefs().ints().empty());
  // These values are not in the store, so emptying it would not reset them; they are zeroed here
  // to keep them from reaching later tests in the same process.
  GameManager::score(0);
  GameManager::Stage(0);
}

TEST_F(GameManagerTest, WalletSpendsWithoutClampingAndShowsTheBalance) {
  // "empty" is listed last so that its GameManager is created after the one in "gm", and it names
  // no labels. The "?" texts can't be mistaken for a balance.
  addScene("s", R"({"objects":[
    {"id":"gm","components":[{"type":"GameManager","allCoinsUIText":["a","b"]}]},
    {"id":"a","components":[{"type":"Label","text":"?"}]},
    {"id":"b","components":[{"type":"Label","text":"?"}]},
    {"id":"empty","components":[{"type":"GameManager"}]}]})");
  ASSERT_TRUE(start());
  // The last created wins.
  GameManager* last = component<GameManager>("empty");
  EXPECT_EQ(GameManager::Instance.get(), last);
  GameManager* gm = component<GameManager>("gm");

  GameManager::TotalCoins(10);
  struct Case {
    const char* id;
    int amount;
    bool enough;
  };
  // With 10 coins the check is balance >= amount: 10 passes and 11 fails, while zero and negative
  // amounts pass.
  const Case cases[] = {{"equal", 10, true}, {"one above", 11, false}, {"negative", -5, true}, {"zero", 0, true}};
  for (const Case& c : cases) EXPECT_EQ(gm->HasEnoughCoins(c.amount), c.enough) << c.id;

  // UseCoins does not consult HasEnoughCoins, so 10 - 25 leaves a debt of -15. Callers that must
  // not overspend have to ask first.
  gm->UseCoins(25);
  EXPECT_EQ(GameManager::TotalCoins(), -15);
  gm->UpdateAllCoinsUIText();
  EXPECT_EQ(component<engine::Label>("a")->text, "-15");
  EXPECT_EQ(component<engine::Label>("b")->text, "-15");
  last->UpdateAllCoinsUIText();  // no labels: nothing happens
}

TEST_F(GameManagerTest, CountersSaturateWhateverTheStoreHolds) {
  struct Counter {
    const char* key;
    std::function<int()> get;
    std::function<void(int)> set;
  };
  const Counter counters[] = {
      {"Coins", [] { return GameManager::TotalCoins(); }, [](int v) { GameManager::TotalCoins(v); }},
      {"CoinPot", [] { return GameManager::CoinPot(); }, [](int v) { GameManager::CoinPot(v); }},
      {"Apple", [] { return GameManager::Apple(); }, [](int v) { GameManager::Apple(v); }},
      {"Coconut", [] { return GameManager::Coconut(); }, [](int v) { GameManager::Coconut(v); }},
  };
  constexpr int kMax = GameManager::kMaxCounter;
  for (const Counter& c : counters) {
    // Writing straight to the store bypasses the setter's clamp, so the getter has to limit the
    // value itself.
    engine.prefs().setInt(c.key, INT_MAX);
    EXPECT_EQ(c.get(), kMax) << c.key;
    // The getter has already cut INT_MAX down to kMax, which leaves room in an int for the extra
    // 500; the setter then clamps the sum back to kMax.
    c.set(c.get() + 500);  // a paid level on a stored INT_MAX: no overflow, no wrap
    EXPECT_EQ(c.get(), kMax) << c.key;
    // Reads the raw store to show that the setter clamps before writing, not just that the getter
    // hides a larger value.
    EXPECT_EQ(engine.prefs().getInt(c.key), kMax) << c.key;
    engine.prefs().setInt(c.key, INT_MIN);
    EXPECT_EQ(c.get(), -kMax) << c.key;
    c.set(c.get() - 500);
    EXPECT_EQ(c.get(), -kMax) << c.key;
  }
  // The accessors above are static and need no scene, but UseCoins is called on a component, so
  // one has to be started.
  addScene("s", R"({"objects":[{"id":"gm","components":[{"type":"GameManager"}]}]})");
  ASSERT_TRUE(start());
  GameManager* gm = component<GameManager>("gm");
  GameManager::TotalCoins(10);
  // 10 - INT_MIN is 2147483658, one step beyond what int arithmetic can hold, so UseCoins must not
  // subtract in plain int. The result saturates at kMax.
  gm->UseCoins(INT_MIN);  // from the driver: any int
  EXPECT_EQ(GameManager::TotalCoins(), kMax);
  // Starting from a billion, the difference is -1147483647, which fits an int but lies below
  // -kMax, so here the counter limit applies rather than the int range.
  gm->UseCoins(INT_MAX);
  EXPECT_EQ(GameManager::TotalCoins(), -kMax);
}

}  // namespace
