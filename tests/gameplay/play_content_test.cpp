// The authored play content: the level list rises steadily and feeds only
// what the pool can copy; items are told apart by shape and colour; every
// character can smash, shake and show its effects. [Gameplay][Content]
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/animator.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "flow/UIManager.h"
#include "gameplay/BeltObject.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/full_content.h"

namespace {

// Each test gets its own FullGame. Because SetUp asserts, a failed load ends the test before its
// body runs, so the bodies can use the spawner without checking for it. SetUp steps no frames
// itself; a test that needs the scene's starts to have run must step first.
class PlayContentTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.loadPlayScene()) << game.error; }
  // Instance is dereferenced unchecked, so this may be called only after SetUp has loaded the
  // scene.
  GamePlayManager& spawner() { return *GamePlayManager::Instance.get(); }
  const LevelList& levels() { return spawner()._levelmanager->Levels; }

  testing_support::FullGame game;
};

TEST_F(PlayContentTest, FortyLevelsOrMoreWhoseDifficultyRisesSteadily) {
  const LevelList& list = levels();
  ASSERT_GE(list.size(), 40u);
  // Comparing neighbours is enough to order the whole list. TotalObjects must grow strictly, while
  // the other values may stay level from one record to the next. Min and Max may only shrink,
  // which brings the items closer together.
  for (std::size_t i = 1; i < list.size(); ++i) {
    const Levels& a = list[i - 1];
    const Levels& b = list[i];
    SCOPED_TRACE("level index " + std::to_string(i));
    EXPECT_GE(b.ObjectSpeed, a.ObjectSpeed);
    EXPECT_LE(b.Min, a.Min);
    EXPECT_LE(b.Max, a.Max);
    EXPECT_GT(b.TotalObjects, a.TotalObjects);
    EXPECT_GE(b.ObstacleCount, a.ObstacleCount);
    EXPECT_GE(b.VibrationObstacleCount, a.VibrationObstacleCount);
    EXPECT_GE(b.CollectableCount, a.CollectableCount);
    EXPECT_GE(b.TargetScore, a.TargetScore);
  }
  // The neighbour checks alone would accept a nearly flat list, so the two ends must differ
  // clearly as well: a first speed of 4 needs a last speed above 8, and a first target of 3 needs
  // a last one above 12.
  EXPECT_GT(list.back().ObjectSpeed, list.front().ObjectSpeed * 2);
  EXPECT_GT(list.back().TargetScore, list.front().TargetScore * 4);
}

TEST_F(PlayContentTest, EveryRecordCanBePlayed) {
  const PooledObjects& pool = *spawner().Pool.get();
  for (std::size_t i = 0; i < levels().size(); ++i) {
    const Levels& l = levels()[i];
    SCOPED_TRACE("level index " + std::to_string(i));
    // This asserts, not just expects, because the loop below indexes entries 0 and 1. Those first
    // two entries serve as the replacements, so neither may be a hazard or a coin pot.
    ASSERT_GE(l.Smashables.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
      const BeltObject* b = l.Smashables[k]->getComponent<BeltObject>();
      ASSERT_NE(b, nullptr);
      EXPECT_TRUE(b->isSmashable) << "the replacements must be ordinary smashable items";
      EXPECT_FALSE(l.Smashables[k]->compareTag("Coinpot"));
    }
    for (const auto& t : l.Smashables) {
      ASSERT_TRUE(t);
      // The pool is searched by the template's name, not its tag, so a renamed template fails here
      // even if its tag still matches.
      EXPECT_NE(pool.GetRequiredItem(pool.ObjectsToPool, t->name()), nullptr) << t->name() << " is not pooled";
    }
    EXPECT_GT(l.Min, 0.f);
    EXPECT_LE(l.Min, l.Max);
    // Even with every hazard cap reached, enough smashable items come.
    EXPECT_LE(l.TargetScore, l.TotalObjects + 1 - l.ObstacleCount - l.VibrationObstacleCount);
    // Min is the tightest case. Speed 4 with Min 0.75 gives exactly 3 units and passes; the same
    // speed with Min 0.5 gives 2 and fails.
    EXPECT_GE(l.ObjectSpeed * l.Min, 3.f) << "room between items to lift the hammer over a hazard";
  }
}

TEST_F(PlayContentTest, SomeLevelsLeadToARewardSoTheCratePathIsPlayed) {
  int beforeReward = 0;
  const LevelManager& lm = *spawner()._levelmanager.get();
  // LevelAt counts from one, so index i is asked for as i + 1. Each comparison adds 0 or 1 to the
  // count.
  for (int i = 0; i < static_cast<int>(levels().size()); ++i) beforeReward += lm.LevelAt(i + 1).Unlocked != nullptr;
  EXPECT_GE(beforeReward, 5);
  EXPECT_EQ(lm.LevelAt(0 + 1).Unlocked, nullptr) << "the first level ends at the checker box";
}

TEST_F(PlayContentTest, ItemKindsDifferInShapeAndColour) {
  const PooledObjects& pool = *spawner().Pool.get();
  // The two maps hold different things on purpose: a shape maps to a tag, so several templates of
  // one kind may share it, while a colour maps to a template name and must be unique even within a
  // kind.
  std::map<std::string, std::string> tagOfShape, tagOfColour;
  for (const auto& t : pool.ObjectsToPool) {
    const BeltObject* b = t->getComponent<BeltObject>();
    ASSERT_NE(b, nullptr) << t->name();
    const engine::MeshRenderer* look = b->bodyRenderer.get();
    ASSERT_NE(look, nullptr) << t->name();
    const std::string shape = engine::EnumNames<engine::PrimitiveShape>::names[static_cast<int>(look->shape)];
    const engine::Color c = look->color;
    const std::string colour = std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    // A kind is a tag; different kinds never share a shape or a colour.
    const auto shapeSeen = tagOfShape.emplace(shape, t->tag()).first;
    EXPECT_EQ(shapeSeen->second, t->tag()) << t->name() << " looks like a " << shapeSeen->second << " (" << shape << ")";
    // When the colour is already taken, emplace inserts nothing and returns the earlier entry,
    // which lets the message name both items.
    const auto colourSeen = tagOfColour.emplace(colour, t->name());
    EXPECT_TRUE(colourSeen.second) << t->name() << " has the colour of " << colourSeen.first->second;
    EXPECT_NE(t->getComponent<engine::SphereCollider>(), nullptr) << t->name();
    EXPECT_NE(t->getComponent<engine::Rigidbody>(), nullptr) << t->name();
  }
  const std::set<std::string> tags = [&] {
    std::set<std::string> s;
    for (const auto& t : pool.ObjectsToPool) s.insert(t->tag());
    return s;
  }();
  // The sets must be equal, so a missing kind and an unexpected one both fail. Several templates
  // with one tag count once.
  EXPECT_EQ(tags, (std::set<std::string>{"Apple", "Potato", "Orange", "Eggplant", "Squash", "Coconut", "Coinpot", "Obs", "vib"}));
  // The checker box is not among the pooled kinds above; the spawner holds its template
  // separately, so it needs its own check.
  const engine::SceneObject* box = spawner().CheckerBox.get();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->tag(), "Checker");
  EXPECT_TRUE(box->getComponent<BeltObject>()->isCheckerBox);
}

TEST_F(PlayContentTest, EveryCharacterCanSmashShakeAndShowItsEffects) {
  GamePlayManager& g = spawner();
  ASSERT_GE(g.Players.size(), 4u);
  // A character and its effects are matched by index, so the three lists must have equal length
  // before the loop indexes them with one i.
  ASSERT_EQ(g.PowerUpEffect.size(), g.Players.size());
  ASSERT_EQ(g.StunnedEffect.size(), g.Players.size());
  for (std::size_t i = 0; i < g.Players.size(); ++i) {
    engine::SceneObject& p = *g.Players[i];
    SCOPED_TRACE(p.name());
    const engine::Animator* anim = p.getComponentInChildren<engine::Animator>(true);
    ASSERT_NE(anim, nullptr);
    std::set<std::string> flags;
    for (const auto& layer : anim->layers) {
      EXPECT_NE(layer.clip, nullptr) << layer.flag;
      flags.insert(layer.flag);
    }
    EXPECT_EQ(flags, (std::set<std::string>{"Hit", "Vibrate"}));
    bool smasher = false;
    // A depth-first walk from the character itself through all its descendants, since the smashing
    // part may sit at any depth.
    std::vector<const engine::SceneObject*> stack{&p};
    while (!stack.empty()) {
      const engine::SceneObject* o = stack.back();
      stack.pop_back();
      if (o->compareTag("Smasher")) smasher = o->getComponent<engine::BoxCollider>() != nullptr;
      for (const engine::Transform* c : o->transform().children()) stack.push_back(&c->object());
    }
    EXPECT_TRUE(smasher);
    EXPECT_TRUE(g.PowerUpEffect[i]);
    EXPECT_TRUE(g.StunnedEffect[i]);
  }
}

TEST_F(PlayContentTest, TheHammerSwingsOntoTheBeltAndBackFasterWithTheBooster) {
  game.step();  // the scene's starts run (the flow's start-up clears gamestarted)
  GamePlayManager& g = spawner();
  // The booster of the flow sets the speed from its own fill; here the test does.
  if (UIManager* ui = UIManager::Instance.get()) ui->setEnabled(false);
  engine::SceneObject* smasher = nullptr;
  // Every character has a Smasher of its own, so the active check picks one that is in play. The
  // callback returns false once it has a match, which ends the walk.
  game.engine.world().forEachObject([&](engine::SceneObject& o) {
    if (o.activeInHierarchy() && o.compareTag("Smasher")) smasher = &o;
    return smasher == nullptr;
  });
  ASSERT_NE(smasher, nullptr);
  // Holds the pointer down for 240 frames (4 seconds) and returns the frames between the first two
  // returns to the top. Measuring from top to top leaves out the delay before the first swing.
  // Without two returns the result is zero or negative.
  const auto framesPerSwing = [&](float speed) {
    g.AnimatorSpeed = speed;
    g.gamestarted = true;
    game.backend->scriptPointer(true);
    float lowest = 10;
    int frames = 0, lastTop = -1, firstTop = -1;
    bool down = false;
    for (; frames < 240; ++frames) {
      game.step();
      const float y = smasher->transform().position().y;
      lowest = std::min(lowest, y);
      if (y < 1.f) down = true;
      // Two thresholds keep jitter from counting as swings: the hammer must drop below 1 before a
      // rise above 2 counts.
      if (down && y > 2.f) {
        if (firstTop < 0) firstTop = frames;
        else if (lastTop < 0) lastTop = frames;
        down = false;
      }
    }
    EXPECT_LT(lowest, 0.8f) << "the hammer reaches the items on the belt";
    game.backend->scriptPointer(false);
    // Half a second of rest also brings the hammer back up before the next measurement starts.
    game.step(30);
    EXPECT_GT(smasher->transform().position().y, 2.f) << "and rests above them when the finger lifts";
    return lastTop - firstTop;
  };
  const int normal = framesPerSwing(1.0f);
  const int boosted = framesPerSwing(1.4f);
  EXPECT_GT(normal, 0);
  // The factor 1.3, not 1.4, leaves room for counting in whole frames: if a normal swing takes 42
  // frames, the boosted one may take at most 32, where an exact 1.4 would give 30.
  EXPECT_LE(boosted * 1.3, normal) << "speed 1.4 swings clearly faster";
}

}  // namespace
