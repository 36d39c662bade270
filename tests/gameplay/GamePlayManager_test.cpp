// The spawner: set-up, the stream of items with its caps and budget, the
// pre-start items, the test-level switch and touch. [Gameplay][Spawner]
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio.h"
#include "engine/content.h"
#include "engine/recorder.h"
#include "gameplay/play_scene_fixture.h"
#include "state/GameManager.h"

namespace {

using testing_support::PlaySceneTest;

// Drives the spawner through set-up, the timed stream of items, single spawns and touch input, and
// checks its counters, the pool and the animator. Stream tests start with play() and count spawns
// over stepped time. Cap and pool tests call SpawnBeltObject directly and script the random draws,
// so each pick is known in advance. Touch tests script the pointer and step a frame, since the Hit
// flag is updated in the spawner's tick. The level records passed to startPlay set the budget, the
// caps and the item list, and most tests change just one of these.
class SpawnerTest : public PlaySceneTest {
 protected:
  // Active copies of a template in the pool.
  int out(const std::string& name) {
    int n = 0;
    // Pooled copies carry the plain name of their template, so they can be counted by it. Idle
    // copies stay in the list and are left out by the active check.
    for (const auto& ref : spawner().Pool->pooledObjects)
      if (ref && ref->name() == name && ref->activeInHierarchy()) ++n;
    return n;
  }
  // The box goes by a name with the "(Clone)" suffix, unlike the pooled copies that out() counts.
  engine::SceneObject* checkerBox() { return find("Checker(Clone)"); }
  void play() {
    spawner().gamestarted = true;
    spawner().IntialiseObj();
  }
};

TEST_F(SpawnerTest, SetUpShowsTheSelectedCharacterAndStartsTheMenuMusic) {
  // The extra object has an Animator of its own, so the check below proves that the spawner took
  // the selected character's and not just one found in the scene.
  startPlay("", R"({"id":"Other","components":[{"type":"Animator"}]})");
  GamePlayManager& g = spawner();
  EXPECT_EQ(g.PlayerAnim.get(), find("Player")->getComponent<engine::Animator>());
  EXPECT_FALSE(g.gamestarted);
  EXPECT_FALSE(g.Stopped);
  EXPECT_EQ(g.AnimatorSpeed, 1.f);
  EXPECT_EQ(g.fruitCount, 0);
  const auto music = engine.recorder().ofKind("music.play");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].fields["clip"], "menu");
  EXPECT_FLOAT_EQ(music[0].fields["volume"].get<float>(), 0.7f);
  step();
  EXPECT_EQ(anim().speed, 1.f) << "the speed is applied before the level starts too";
}

TEST_F(SpawnerTest, ACharacterIndexPastTheListShowsCharacterZeroAndSaysSo) {
  // The index must be stored before startPlay, because set-up reads it to choose the character.
  // The fixture's list has one entry, so 3 is out of range and the spawner falls back to entry 0.
  GameManager::CurrentPlayer(3);
  startPlay();
  EXPECT_TRUE(showing("Player"));
  EXPECT_NE(spawner().PlayerAnim.get(), nullptr);
  EXPECT_NE(logText().find("no character at index 3 (Players has 1)"), std::string::npos) << logText();
}

TEST_F(SpawnerTest, TheFirstItemComesAtOnceThenOnePerInterval) {
  startPlay();
  play();
  step();
  EXPECT_EQ(spawner().fruitCount, 1) << "no wait for the first item";
  stepSeconds(2.0f);  // Min = Max = 0.5 s: spawns at 0, 0.5, 1.0, 1.5, 2.0
  // One spawn at the start and four more at half-second intervals make five.
  EXPECT_EQ(spawner().fruitCount, 5);
  const engine::SceneObject* last = spawner().lastSpawnedObject.get();
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->isPrototype()) << "the template is recorded, not the copy";
}

// The stream stops when the count exceeds TotalObjects, not when it equals it. With a budget of 3
// the count goes to 4, and the tick that follows sees 4 > 3, stops the stream and makes the
// checker box.
TEST_F(SpawnerTest, TheBudgetAllowsOneMoreSpawnThenTheCheckerBoxFollowsNextFrame) {
  startPlay("[" + level(R"(,"TotalObjects":3)") + "," + level() + "]");
  play();
  step();
  stepSeconds(1.0f);  // spawns 1, 2, 3 at 0, 0.5, 1.0
  EXPECT_EQ(spawner().fruitCount, 3);
  EXPECT_FALSE(spawner().Stopped);
  // The fourth spawn is due at 1.5 s (delayed calls run after the frame's ticks).
  while (spawner().fruitCount < 4) step();
  EXPECT_EQ(checkerBox(), nullptr) << "the check runs in the tick of the next frame";
  step();
  ASSERT_NE(checkerBox(), nullptr);
  EXPECT_TRUE(spawner().Stopped);
  EXPECT_EQ(checkerBox()->transform().position().x, 10.f) << "made at the spawn point";
  // Three seconds would bring six more items at this interval, so a count still at 4 shows that
  // the repeat has ended.
  stepSeconds(3.0f);
  EXPECT_EQ(spawner().fruitCount, 4) << "the stream is over";
}

TEST_F(SpawnerTest, PicksPastTheirKindsCapAreReplacedByOneOfTheFirstTwo) {
  // Smashables: 0 Apple, 1 Orange, 2 Stone (Obs), 3 Zapper (vib), 4 Coinpot.
  struct Case {
    const char* id;
    const char* caps;
    std::vector<int> draws;         // scripted integer draws, in order
    std::vector<std::string> want;  // templates spawned, in order
    int obs, vib, coin;             // counters afterwards
  };
  // Take the first row, cap 2. Draws 2 and 2 raise the obstacle counter to 1 and 2 and give two
  // stones. The third 2 raises it to 3, above the cap, so a new draw of 1 gives Orange. The
  // counter ends at 3 because it counts picks, including those replaced.
  const Case cases[] = {
      {"obstacles up to the cap", R"(,"ObstacleCount":2)", {2, 2, 2, 1}, {"Stone", "Stone", "Orange"}, 3, 0, 0},
      {"cap 0 spawns no obstacle", R"(,"ObstacleCount":0)", {2, 0, 2, 1}, {"Apple", "Orange"}, 2, 0, 0},
      {"stun hazards", R"(,"VibrationObstacleCount":1)", {3, 3, 0}, {"Zapper", "Apple"}, 0, 2, 0},
      {"coin pots", R"(,"CollectableCount":1)", {4, 4, 1, 4, 0}, {"Coinpot", "Orange", "Apple"}, 0, 0, 3},
      {"the replacement is not tested again", R"(,"ObstacleCount":0)", {2, 1}, {"Orange"}, 1, 0, 0},
      {"other kinds are never capped", R"(,"ObstacleCount":0)", {0, 1, 0}, {"Apple", "Orange", "Apple"}, 0, 0, 0},
  };
  startPlay();
  GamePlayManager& g = spawner();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Each case starts an attempt afresh: zero counters and its own caps.
    g.Obscount = g.VibrationCount = g.CollectableCount = g.fruitCount = 0;
    Levels& record = g._levelmanager->Levels[0];
    // A cap of 99 is out of reach here, so only the cap that the case names can cause a
    // replacement.
    record.ObstacleCount = record.VibrationObstacleCount = record.CollectableCount = 99;
    // The caps text starts with a comma, as level() needs for its extra fields. Dropping that
    // first character and adding braces turns it into an object of its own.
    const nlohmann::json caps = nlohmann::json::parse("{" + std::string(c.caps).substr(1) + "}");
    if (caps.contains("ObstacleCount")) record.ObstacleCount = caps["ObstacleCount"];
    if (caps.contains("VibrationObstacleCount")) record.VibrationObstacleCount = caps["VibrationObstacleCount"];
    if (caps.contains("CollectableCount")) record.CollectableCount = caps["CollectableCount"];
    // A spawn uses one draw, or two when its pick is replaced, so the list can be longer than the
    // list of wanted items. In the coin pot row five draws give three items.
    engine.random().scriptInts(c.draws);
    std::vector<std::string> spawned;
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      g.SpawnBeltObject();
      spawned.push_back(g.lastSpawnedObject->name());
    }
    EXPECT_EQ(spawned, c.want);
    EXPECT_EQ(g.Obscount, c.obs);
    EXPECT_EQ(g.VibrationCount, c.vib);
    EXPECT_EQ(g.CollectableCount, c.coin);
    // The budget counter follows the items spawned and not the draws: a replaced pick adds one,
    // not two.
    EXPECT_EQ(g.fruitCount, static_cast<int>(c.want.size())) << "every pick counts against the budget";
  }
}

TEST_F(SpawnerTest, CoinPotPicksAreLoggedWithTheirCap) {
  startPlay("[" + level(R"(,"CollectableCount":1)") + "," + level() + "]");
  // The second 4 goes over the cap of 1 and takes the 0 as its replacement. Its line "2 1",
  // counter then cap, is still logged, so the log shows picks and not pots that reached the belt.
  engine.random().scriptInts({4, 4, 0});
  spawner().SpawnBeltObject();
  spawner().SpawnBeltObject();
  const std::string log = logText();
  EXPECT_NE(log.find("1 1\n"), std::string::npos) << log;
  EXPECT_NE(log.find("2 1\n"), std::string::npos) << log;
}

TEST_F(SpawnerTest, SpawnedItemsAppearAtTheSpawnPointFromThePool) {
  startPlay();
  engine.random().scriptInts({0, 0});
  spawner().SpawnBeltObject();
  spawner().SpawnBeltObject();
  EXPECT_EQ(out("Apple"), 2) << "two requests in one go: the first copy is out before the second is asked for";
  for (const auto& ref : spawner().Pool->pooledObjects)
    if (ref->activeInHierarchy()) {
      EXPECT_EQ(ref->transform().position().x, 10.f);
    }
}

TEST_F(SpawnerTest, PreStartItemsComeFromTheSecondRecordAndDoNotCount) {
  // The two records differ on purpose: index 0 is Orange in the second record but Apple in the
  // fixture's usual list, so the counts below show which record was used.
  startPlay("[" + level() + "," + level(R"(,"Smashables":["template:Orange","template:Coinpot","template:Stone"])") + "]",
            R"({"id":"P1","position":[6,0.5,0]},{"id":"P2","position":[3,0.5,0]},{"id":"P3","position":[1,0.5,0]})");
  GamePlayManager& g = spawner();
  for (const char* id : {"P1", "P2", "P3"}) g.FruitPoints.emplace_back(find(id));
  // One draw for each of the three points: 0, 1, 0 gives Orange, Coinpot, Orange. Stone is entry 2
  // and is never offered.
  engine.random().scriptInts({0, 1, 0});
  g.SetObject();
  EXPECT_EQ(out("Orange"), 2);
  EXPECT_EQ(out("Coinpot"), 1);
  EXPECT_EQ(out("Stone"), 0) << "only entries 0 and 1";
  EXPECT_EQ(g.fruitCount, 0);
  std::vector<float> xs;
  for (const auto& ref : g.Pool->pooledObjects)
    if (ref->activeInHierarchy()) xs.push_back(ref->transform().position().x);
  // The pool's order says nothing about positions, so they are sorted before the comparison with
  // the three points.
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{1, 3, 6}));
}

TEST_F(SpawnerTest, TheTestLevelSwitchActsOncePerStore) {
  const std::string scene = R"(,"istesting":true,"TestLevel":4)";
  startPlay();
  // The fixture's spawner was made without the switch; turn it on and start a second scene.
  engine.content().addScene(engine::SceneDef{"again", "", nlohmann::json::parse(R"({"objects":[
    {"id":"LevelManager","components":[{"type":"LevelManager"}]},
    {"id":"GamePlay","components":[{"type":"GamePlayManager","_levelmanager":"LevelManager")" + scene + "}]}]}")});
  ASSERT_TRUE(engine.loadSceneNow("again"));
  step();
  EXPECT_EQ(GameManager::CurrentLevel(), 4);
  // The stored "test" value marks the switch as used. It is kept in the preferences and not in the
  // scene, so it outlasts the reload below.
  EXPECT_EQ(engine.prefs().getInt("test", 0), 1);
  // A level other than 4 is needed here, as a second run of the switch would otherwise leave no
  // trace.
  GameManager::CurrentLevel(6);  // progress made since
  ASSERT_TRUE(engine.loadSceneNow("again"));
  step();
  EXPECT_EQ(GameManager::CurrentLevel(), 6) << "the next start plays on";
}

TEST_F(SpawnerTest, HoldingTheFingerSetsHitAndReleasingClearsItUnlessStunned) {
  startPlay();
  GamePlayManager& g = spawner();
  backend->scriptPointer(true);
  step();
  EXPECT_FALSE(anim().GetBool("Hit")) << "touch does nothing before the level starts";
  // The finger has been down since before the start and is not pressed again. Hit must still come
  // on, so the tick looks at whether the pointer is held and not only at a new press.
  g.gamestarted = true;
  step();
  EXPECT_TRUE(anim().GetBool("Hit"));
  backend->scriptPointer(false);
  step();
  EXPECT_FALSE(anim().GetBool("Hit"));

  // While the stun lasts, input changes Hit in neither direction. The steps below test a touch,
  // then the end of the stun with the finger still down, then a release.
  g.isstunned = true;
  backend->scriptPointer(true);
  step();
  EXPECT_FALSE(anim().GetBool("Hit")) << "a touch while stunned does not start the smash";
  g.isstunned = false;
  step();
  EXPECT_TRUE(anim().GetBool("Hit")) << "a finger still down smashes once the stun is over";
  g.isstunned = true;
  backend->scriptPointer(false);
  step();
  EXPECT_TRUE(anim().GetBool("Hit")) << "a release during the stun leaves the flag as it was";
}

TEST_F(SpawnerTest, TheBoosterSpeedReachesTheAnimatorNextFrame) {
  startPlay();
  ui().setEnabled(false);  // its booster would set the speed back each frame
  spawner().AnimatorSpeed = 1.4f;
  step();
  EXPECT_FLOAT_EQ(anim().speed, 1.4f);
}

TEST_F(SpawnerTest, CancellingTheRepeatStopsTheStream) {
  startPlay();
  play();
  step();
  // The first item is already out. Without the cancel, the two seconds that follow would bring
  // four more.
  spawner().CancelInvokeR();
  stepSeconds(2.0f);
  EXPECT_EQ(spawner().fruitCount, 1);
}

}  // namespace
