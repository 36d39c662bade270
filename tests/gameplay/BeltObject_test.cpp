// Belt items: motion, smashes and what they count, hazards, the checker box
// that ends the level and the bonus crate. [Gameplay][Belt]
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content.h"
#include "engine/physics.h"
#include "engine/recorder.h"
#include "gameplay/play_scene_fixture.h"
#include "state/GameManager.h"

namespace {

using testing_support::PlaySceneTest;

// Puts belt items under the hammer in a play scene and checks what each contact changes: score,
// mission counters, power meter, failure, completion and the state of the item. A typical test
// calls startPlay, places an item with under(), which also runs a frame so that the item has
// started, then strikes and reads the spawner, the UI and GameManager. Many effects come from
// delayed calls, so the tests step past a known delay before they look for a result, or for its
// absence. Tests that loop over several items deactivate each one before placing the next, which
// keeps it away from the hammer.
class BeltTest : public PlaySceneTest {
 protected:
  // An item of `name` placed right under the hammer (x = 0), started.
  engine::SceneObject& under(const std::string& name) {
    engine::SceneObject& o = put(name, 0);
    step();
    return o;
  }
  bool sphereOn(engine::SceneObject& o) { return o.getComponent<engine::SphereCollider>()->isEnabled(); }
  bool looks(engine::SceneObject& o) { return belt(o).bodyRenderer->isEnabled(); }
  // The box is made at x = 3, clear of the hammer, and gets a frame to start there. Only then is
  // it moved to x = 0, so the contact happens in the caller's next steps and not before the box is
  // set up.
  engine::SceneObject& checkerUnderHammer() {
    engine::SceneObject& box = engine.world().instantiate(*engine.content().templateRoot("Checker"));
    box.transform().setPosition({3, 0.5f, 0});
    step();
    box.transform().setPosition({0, 0.5f, 0});
    return box;
  }
};

TEST_F(BeltTest, ItemsMoveAlongTheBeltOnlyWhilePlayRuns) {
  startPlay();
  engine::SceneObject& apple = put("Apple", 5);
  step();
  EXPECT_EQ(belt(apple).speed, 4.f) << "taken from the level's ObjectSpeed";
  stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(apple.transform().position().x, 5.f) << "still before the start";
  // The spawner's flag is what sets the item moving; the apple has been on the belt for half a
  // second by now without leaving x = 5.
  spawner().gamestarted = true;
  stepSeconds(0.5f);
  // At speed 4, half a second covers 2 units, from 5 to 3. The tolerance of 0.2 is about three
  // frames of travel.
  EXPECT_NEAR(apple.transform().position().x, 3.f, 0.2f);
  spawner().gamestarted = false;
  const float at = apple.transform().position().x;
  stepSeconds(0.5f);
  // At full speed the item would cover another 2 units. The limit of 1.5 leaves room for some loss
  // of speed but fails an item that stops with play.
  EXPECT_LT(apple.transform().position().x, at - 1.5f) << "with play stopped an item coasts on";
}

TEST_F(BeltTest, ASmashScoresUpToTheTargetAndHidesTheItem) {
  // The first record sets a target of 20 and the second is a plain one to follow it. Of the 25
  // smashes only the first 20 can add to the score.
  startPlay("[" + level(R"(,"TargetScore":20)") + "," + level() + "]");
  for (int i = 0; i < 25; ++i) {
    engine::SceneObject& apple = under("Apple");
    strike();
    ASSERT_FALSE(looks(apple)) << "smash " << i;
    apple.setActive(false);
    stepSeconds(0.5f);  // the copy's collider comes back before it is handed out again
  }
  EXPECT_EQ(ui().Score, 20) << "the score stops at the target";
  EXPECT_TRUE(ui().StartScoreBoost);
  // Past the target a smash still runs in full, with its flag, splat and splash; only the score
  // stands still.
  engine::SceneObject& last = under("Apple");
  strike();
  EXPECT_TRUE(belt(last).isSmashed);
  EXPECT_TRUE(belt(last).Splat->activeSelf());
  EXPECT_GE(belt(last).Splash->playCount(), 1);
}

TEST_F(BeltTest, ASmashedItemCannotBeSmashedAgainForHalfASecond) {
  startPlay();
  engine::SceneObject& apple = under("Apple");
  // The hammer is moved by hand here because the timing matters: 0.04 s down, 0.1 s up, 0.1 s down
  // and 0.3 s up add up to 0.54 s, just past the half second for which the collider is off.
  hammerDown();
  stepSeconds(0.04f);
  EXPECT_EQ(ui().Score, 1);
  EXPECT_FALSE(sphereOn(apple));
  hammerUp();
  stepSeconds(0.1f);
  hammerDown();  // back within half a second: nothing
  stepSeconds(0.1f);
  EXPECT_EQ(ui().Score, 1);
  hammerUp();
  stepSeconds(0.3f);  // 0.54 s since the smash
  EXPECT_TRUE(sphereOn(apple));
  strike();
  // Only the collider decides whether a hit counts. It comes back after half a second while the
  // body stays hidden, so an item left under the hammer scores again unless it has gone back to
  // the pool.
  EXPECT_EQ(ui().Score, 2) << "the invisible item counts again";
}

TEST_F(BeltTest, ReEnabledColliderUnderAHeldHammerCountsAgain) {
  startPlay();
  under("Apple");
  hammerDown();
  stepSeconds(0.6f);  // the hammer stays on the item past the half second
  // The smash switches the collider off, and when it returns under the resting hammer that counts
  // as a new contact. At 0.6 s this has happened once, so the score is 2; a further contact would
  // need another half second.
  EXPECT_EQ(ui().Score, 2);
}

TEST_F(BeltTest, FruitCountsOnlyForTheFruitTheMissionAsksFor) {
  // The fixture's fruit tracker asks for oranges at CurrentMission3 = 0, apples at 1.
  struct Case {
    const char* id;
    int mission;
    const char* item;
    int apples, oranges, coinPots;
  };
  const Case cases[] = {
      {"orange asked, orange smashed", 0, "Orange", 0, 1, 0},
      {"orange asked, apple smashed", 0, "Apple", 0, 0, 0},
      {"apple asked, apple smashed", 1, "Apple", 1, 0, 0},
      {"a coin pot always counts", 0, "Coinpot", 0, 0, 1},
  };
  startPlay();
  for (const Case& c : cases) {
    // The counters live in GameManager and not in the scene, so they are set to zero before each
    // case; otherwise a pot or fruit from an earlier case would be counted in.
    GameManager::Apple(0);
    GameManager::Orange(0);
    GameManager::CoinPot(0);
    // The mission is changed while the scene is running, so the index has to be read at the time
    // of the smash and not once at the start.
    GameManager::CurrentMission3(c.mission);
    engine::SceneObject& o = under(c.item);
    strike();
    o.setActive(false);
    stepSeconds(0.5f);
    EXPECT_EQ(GameManager::Apple(), c.apples) << c.id;
    EXPECT_EQ(GameManager::Orange(), c.oranges) << c.id;
    EXPECT_EQ(GameManager::CoinPot(), c.coinPots) << c.id;
  }
}

TEST_F(BeltTest, AMissionIndexPastTheTrackersListCountsNoFruitAndSaysSo) {
  startPlay();
  // The tracker holds two missions, so 7 is out of range. The smash must log this and skip the
  // fruit count, but still finish its other work.
  GameManager::CurrentMission3(7);
  under("Orange");
  strike();
  EXPECT_EQ(GameManager::Orange(), 0);
  EXPECT_EQ(ui().Score, 1) << "the smash itself still scores";
  EXPECT_NE(logText().find("no mission at index 7 (it has 2)"), std::string::npos) << logText();
}

TEST_F(BeltTest, CoinPotsFillThePowerMeterUpToTen) {
  struct Case {
    int before, after;
  };
  // The meter gains one only while it is below ten: 9 becomes 10 and 10 stays. A stored 14 is left
  // alone and not pulled down to 10.
  const Case cases[] = {{0, 1}, {9, 10}, {10, 10}, {14, 14}};
  startPlay();
  for (const Case& c : cases) {
    GameManager::PowerUp(c.before);
    engine::SceneObject& pot = under("Coinpot");
    strike();
    pot.setActive(false);
    stepSeconds(0.5f);
    EXPECT_EQ(GameManager::PowerUp(), c.after) << "from " << c.before;
  }
  const auto coins = engine.recorder().ofKind("oneshot");
  EXPECT_TRUE(std::any_of(coins.begin(), coins.end(), [](const auto& e) { return e.fields["clip"] == "coin"; }));
}

TEST_F(BeltTest, AnObstacleShakesTheCharacterAndFailsTheLevelLater) {
  startPlay();
  // Play is switched on so that the last check can see the failure switch it off.
  spawner().gamestarted = true;
  engine::SceneObject& stone = under("Stone");
  strike();
  EXPECT_FALSE(looks(stone));
  EXPECT_FALSE(belt(stone).Extraps->isPlaying());
  EXPECT_EQ(recorded("vibrate"), 1);
  EXPECT_TRUE(anim().GetBool("Vibrate"));
  stepSeconds(0.3f);
  EXPECT_FALSE(anim().GetBool("Vibrate")) << "the shake lasts 0.3 s";
  EXPECT_FALSE(showing("PreLevelFail"));
  // 0.3 s and 0.5 s make 0.8 s since the hit. The page was still hidden at 0.3 s, so the failure
  // comes after the shake and not with it.
  stepSeconds(0.5f);  // 0.8 s after the hit
  EXPECT_TRUE(showing("PreLevelFail")) << "LevelFailed offers the continue";
  EXPECT_FALSE(spawner().gamestarted);
}

// Fruit is deaf to the hammer for half a second after a smash, but an obstacle is not: a second
// strike 0.2 s later shakes again, and a failure call is still waiting afterwards.
TEST_F(BeltTest, EveryContactWithTheSameObstacleStartsItsOwnFailure) {
  startPlay();
  under("Stone");
  strike();
  stepSeconds(0.12f);
  strike();  // 0.2 s later
  EXPECT_EQ(recorded("vibrate"), 2);
  EXPECT_TRUE(belt(*find("Stone")).isCallPending("InvokeLevelFail"));
}

TEST_F(BeltTest, ThePowerUpTurnsHazardsIntoHarmlessBursts) {
  startPlay();
  // This is the spawner's own flag and not the power meter kept in GameManager under the same
  // name.
  spawner().PowerUp = true;
  for (const char* name : {"Stone", "Zapper"}) {
    engine::SceneObject& o = under(name);
    strike();
    EXPECT_FALSE(looks(o)) << name << " still bursts";
    EXPECT_FALSE(belt(o).isCallPending("InvokeLevelFail")) << name;
    o.setActive(false);
  }
  // One second is longer than the 0.8 s after which a stone's failure would show, so a failure
  // that was merely delayed would be caught here.
  stepSeconds(1.0f);
  EXPECT_EQ(recorded("vibrate"), 0);
  EXPECT_FALSE(spawner().isstunned);
  EXPECT_FALSE(showing("PreLevelFail"));
  EXPECT_EQ(ui().Score, 0);
}

TEST_F(BeltTest, AStunHazardNeverFailsTheLevel) {
  startPlay();
  engine::SceneObject& zapper = under("Zapper");
  strike();
  // No failure is queued right after the hit, and the second that follows shows that none arrives
  // by another way.
  EXPECT_FALSE(belt(zapper).isCallPending("InvokeLevelFail"));
  stepSeconds(1.0f);
  EXPECT_FALSE(showing("PreLevelFail"));
}

TEST_F(BeltTest, AtTheDestroyPointAnItemGoesBackToThePoolCleaned) {
  startPlay();
  // The apple starts at x = -4 and moves left at 4 units a second, so one second of play takes it
  // past the destroy point.
  engine::SceneObject& apple = put("Apple", -4);
  spawner().gamestarted = true;
  step();
  belt(apple).bodyRenderer->setEnabled(false);  // as if smashed on the way
  belt(apple).Splat->setActive(true);
  stepSeconds(1.0f);
  EXPECT_FALSE(apple.activeSelf());
  EXPECT_TRUE(looks(apple));
  EXPECT_FALSE(belt(apple).Splat->activeSelf());
  // A copy that kept its velocity would already be moving when handed out again. Renderer, splat
  // and velocity all have to be reset here, because put() below returns this same object and not a
  // new one.
  EXPECT_EQ(belt(apple).rb->velocity().x, 0.f);
  EXPECT_EQ(&put("Apple", 5), &apple) << "the idle copy is handed out again";
}

TEST_F(BeltTest, DelayedCallsOfAnItemRunAfterItWentBackToThePool) {
  startPlay();
  engine::SceneObject& stone = under("Stone");
  strike();
  // Deactivating an item does not cancel its delayed calls: the stone is back in the pool, and its
  // failure still arrives 0.8 s after the hit. Code that returns items early must expect this.
  stone.setActive(false);
  stepSeconds(0.8f);
  EXPECT_TRUE(showing("PreLevelFail"));
}

TEST_F(BeltTest, TheCheckerBoxDecidesTheLevel) {
  struct Case {
    const char* id;
    int score, target;
    bool nextHasPicture;
    bool crate, completed, failedAtOnce, failedLater;
  };
  // Two questions give the four outcomes: whether the score has reached the target, and whether
  // the next record has an Unlocked picture. Without a picture the result comes a second later;
  // with one it comes at once, as the crate or as a failure.
  const Case cases[] = {
      {"exactly the target completes a second later", 3, 3, false, false, true, false, false},
      {"short of the target fails a second later", 2, 3, false, false, false, false, true},
      {"at the target before a reward releases the crate", 3, 3, true, true, false, false, false},
      {"short before a reward fails at once", 2, 3, true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The reward is read from the record after the current one, so the picture goes into the
    // second level and not into the one being played.
    const std::string next = c.nextHasPicture ? level(R"(,"Unlocked":"prize")") : level();
    // Every case needs a fresh scene: the pages and the crate start hidden.
    startPlay("[" + level(",\"TargetScore\":" + std::to_string(c.target)) + "," + next + "]");
    ui().Score = c.score;
    spawner().gamestarted = true;
    engine::SceneObject& box = checkerUnderHammer();
    step(2);  // the box meets the hammer at rest height
    EXPECT_TRUE(spawner().IfReachedChecker);
    EXPECT_EQ(box.transform().child(0)->object().getComponent<engine::ParticleSystem>()->playCount(), 1)
        << "the box bursts open once";
    EXPECT_FALSE(box.getComponent<engine::BoxCollider>()->isEnabled()) << "it decides once";
    EXPECT_EQ(belt(box).rb->drag, 100.f);
    // Play started on record 0; the box raises its own index to 1, and that is the record whose
    // picture decides the outcome.
    EXPECT_EQ(belt(box).currentLevel, 1) << "raised to look at the next record";
    EXPECT_EQ(showing("Crate"), c.crate);
    // Play has stopped this early in just one of the four cases. The late failure still has it
    // running here and stops it during the next second.
    EXPECT_EQ(!spawner().gamestarted, c.failedAtOnce) << "a failure stops play at once";
    stepSeconds(1.05f);
    EXPECT_EQ(showing("BGprelevel"), c.completed) << "LevelCompleted shows the pre-level backdrop";
    // Stopped play alone does not tell a failure from a completion, so the completed case is left
    // out. The crate case counts as not failed because play is still running.
    const bool failed = !spawner().gamestarted && !c.completed;
    EXPECT_EQ(failed, c.failedAtOnce || c.failedLater);
    if (c.crate) {
      EXPECT_TRUE(spawner().gamestarted) << "the player keeps smashing the crate";
    }
  }
}

TEST_F(BeltTest, TheCrateTakesTenHitsAndBreaksOnTheEleventh) {
  // The second record carries the picture because that is the reward the popup is there to
  // announce.
  startPlay("[" + level() + "," + level(R"(,"Unlocked":"prize")") + "]");
  engine::SceneObject& crate = *find("Crate");
  // The crate starts hidden. It is switched on by hand here, without a checker box, so the test
  // covers only the crate itself.
  crate.setActive(true);
  spawner().gamestarted = true;
  step();
  BeltObject& b = belt(crate);
  // The name is read afresh on each call, so it follows the material as the hits swap its texture.
  const auto texture = [&] { return b.CrateMat->state.mainTexture->name(); };
  EXPECT_EQ(texture(), "plain");
  const engine::Vec3 rest = find("CrateBody")->transform().localScale();
  std::vector<std::string> looksAfterHit;
  for (int hit = 1; hit <= 10; ++hit) {
    strike();
    looksAfterHit.push_back(texture());
    if (hit == 1) {
      EXPECT_NE(find("CrateBody")->transform().localScale(), rest) << "each hit replays the wobble";
    }
  }
  // Hits 1 to 4 leave the crate plain, 5 and 6 show it cracked, and 7 to 10 show it broken. The
  // change comes with the fifth and the seventh hit themselves, since the name is read right after
  // each strike.
  EXPECT_EQ(looksAfterHit, (std::vector<std::string>{"plain", "plain", "plain", "plain", "cracked", "cracked", "broken",
                                                     "broken", "broken", "broken"}));
  EXPECT_EQ(b.hitCount, 10);
  EXPECT_TRUE(spawner().gamestarted);
  EXPECT_EQ(recorded("particles.play"), 10) << "one crate burst per hit";
  // The eleventh strike takes the other branch: it hides the body, starts the clouds, stops play
  // and clears the hammer's Hit flag, so that the swing does not go on behind the popup.
  strike();
  EXPECT_NE(logText().find("Checking"), std::string::npos);
  EXPECT_FALSE(find("CrateBody")->getComponent<engine::MeshRenderer>()->isEnabled());
  EXPECT_TRUE(b.Clouds->isPlaying());
  EXPECT_FALSE(spawner().gamestarted);
  EXPECT_FALSE(anim().GetBool("Hit"));
  EXPECT_FALSE(showing("UnlockedPopupPage"));
  stepSeconds(1.0f);
  EXPECT_TRUE(showing("UnlockedPopupPage")) << "the unlock popup a second after the break";
  // The breaking strike does not raise the count either: it was 10 before that strike and is still
  // 10 a second later.
  EXPECT_EQ(b.hitCount, 10) << "never reset";
}

}  // namespace
