// The pool: copies by exact template name, reuse of idle copies, growth.
// [Gameplay][Pool]
#include "gameplay/PooledObjects.h"

#include <gtest/gtest.h>

#include <random>

#include "common/engine_fixture.h"
#include "engine/content.h"

namespace {

// Runs a pool of two templates, Apple and Pear, and checks which copy a request hands out and when
// the list grows. startPool adds the templates and the scene, starts the engine and steps one
// frame, because the pool fills its list on its first frame and not in start(). A copy counts as
// idle by its active state alone, so the tests take and return copies just by switching them on
// and off. The last test compares the pool with a plain search of the list after random changes.
class PoolTest : public testing_support::EngineTest {
 protected:
  PooledObjects& startPool(int pooledAmount, const std::string& extra = "") {
    addTemplate("Apple", R"({"id":"t_apple","name":"Apple","components":[{"type":"MeshRenderer"}]})");
    addTemplate("Pear", R"({"id":"t_pear","name":"Pear","active":false})");
    // pooledAmount applies to each template, so 2 gives four copies, in the order of
    // ObjectsToPool.
    addScene("s", R"({"objects":[{"id":"pool","components":[{"type":"PooledObjects","pooledAmount":)" +
                      std::to_string(pooledAmount) + R"(,"ObjectsToPool":["template:Apple","template:Pear"]}]})" + extra + "]}");
    EXPECT_TRUE(start());
    step();
    return *component<PooledObjects>("pool");
  }
};

TEST_F(PoolTest, StartMakesInactiveCopiesNamedAsTheirTemplatesUnderThePool) {
  PooledObjects& pool = startPool(2);
  ASSERT_EQ(pool.pooledObjects.size(), 4u);
  const char* want[] = {"Apple", "Apple", "Pear", "Pear"};
  for (std::size_t i = 0; i < 4; ++i) {
    const engine::SceneObject& copy = *pool.pooledObjects[i];
    EXPECT_EQ(copy.name(), want[i]) << i;
    EXPECT_FALSE(copy.activeSelf()) << i;
    EXPECT_EQ(copy.transform().parent(), &find("pool")->transform()) << i;
    EXPECT_FALSE(copy.isPrototype()) << i;
  }
}

TEST_F(PoolTest, ARequestReusesAnIdleCopyAndGrowsWhenNoneIsIdle) {
  PooledObjects& pool = startPool(0);
  EXPECT_TRUE(pool.pooledObjects.empty());
  engine::SceneObject* first = pool.GetPooledObject("Apple");
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->activeSelf()) << "the caller activates it";
  EXPECT_EQ(pool.GetPooledObject("Apple"), first) << "still idle: handed out again";
  first->setActive(true);
  // Two requests in one frame with no idle copy left: a new copy each time.
  engine::SceneObject* second = pool.GetPooledObject("Apple");
  // Activating the second copy before the next request matters: left inactive it would still be
  // idle and be handed out again as the third.
  second->setActive(true);
  engine::SceneObject* third = pool.GetPooledObject("Apple");
  EXPECT_NE(second, first);
  EXPECT_NE(third, second);
  EXPECT_EQ(pool.pooledObjects.size(), 3u);
  first->setActive(false);
  EXPECT_EQ(pool.GetPooledObject("Apple"), first) << "a copy is idle again once it is inactive";
  EXPECT_EQ(pool.pooledObjects.size(), 3u);
}

TEST_F(PoolTest, NamesMatchExactly) {
  PooledObjects& pool = startPool(1);
  struct Case {
    const char* name;
    bool found;
  };
  const Case cases[] = {{"Apple", true}, {"apple", false}, {"Apple ", false}, {"Pear", true}, {"Plum", false}, {"", false}};
  for (const Case& c : cases) {
    // The log size taken before the request lets the check below look only at the lines this
    // request added.
    const std::size_t before = engine.log().lines().size();
    engine::SceneObject* copy = pool.GetPooledObject(c.name);
    EXPECT_EQ(copy != nullptr, c.found) << "\"" << c.name << "\"";
    if (copy) {
      EXPECT_EQ(copy->name(), c.name);
    }
    if (!c.found) {
      const auto lines = engine.log().since(before);
      // A failed lookup gives null and exactly one log line, which quotes the name so that a
      // trailing space or an empty name can be seen.
      ASSERT_EQ(lines.size(), 1u) << c.name;
      EXPECT_NE(lines[0].find("no template named \"" + std::string(c.name) + "\""), std::string::npos) << lines[0];
    }
  }
  EXPECT_EQ(pool.GetRequiredItem(pool.ObjectsToPool, "Pear"), engine.content().templateRoot("Pear"));
  EXPECT_EQ(pool.GetRequiredItem(pool.ObjectsToPool, "pear"), nullptr);
}

TEST_F(PoolTest, CopiesAskedForBeforeThePoolStartsAreKept) {
  addTemplate("Apple", R"({"id":"t_apple","name":"Apple"})");
  addScene("s", R"({"objects":[{"id":"pool","components":[{"type":"PooledObjects","pooledAmount":1,"ObjectsToPool":["template:Apple"]}]}]})");
  ASSERT_TRUE(start());
  PooledObjects& pool = *component<PooledObjects>("pool");
  engine::SceneObject* early = pool.GetPooledObject("Apple");  // before the pool's first frame
  step();
  // One copy from the early request plus one from the pool's own start. The start appends to the
  // list and does not replace it, so the early copy stays first.
  ASSERT_EQ(pool.pooledObjects.size(), 2u);
  EXPECT_EQ(pool.pooledObjects[0].get(), early);
}

// Whatever brings copies in and out (their own flag, the pool's object,
// renames, a destroyed copy, a replaced list), a request returns the first
// idle copy of that name in list order, and the copies-out bits follow.
TEST_F(PoolTest, ARequestAlwaysGetsTheFirstIdleCopyInListOrder) {
  PooledObjects& pool = startPool(3);
  engine::SceneObject& poolObject = *find("pool");
  // The fixed seed makes each run go through the same operations, so a step number in a failure
  // message can be reproduced.
  std::mt19937 rng(5);
  auto pick = [&]() -> engine::SceneObject* {
    // The upper bound size() - 1 needs a list that isn't empty. That holds here: the pool starts
    // with six entries and the loop only flips, renames, destroys, reverses or adds. The result
    // can be null for a destroyed copy.
    return pool.pooledObjects[std::uniform_int_distribution<std::size_t>(0, pool.pooledObjects.size() - 1)(rng)].get();
  };
  // The expected answer by plain search. It tests activeInHierarchy and not activeSelf, so while
  // the pool's object is off each copy under it counts as idle, even one whose own flag is on.
  auto firstIdle = [&](const std::string& name) -> engine::SceneObject* {
    for (const auto& r : pool.pooledObjects)
      if (engine::SceneObject* o = r.get(); o && !o->activeInHierarchy() && o->name() == name) return o;
    return nullptr;
  };
  for (int step = 0; step < 400; ++step) {
    const int op = std::uniform_int_distribution<int>(0, 9)(rng);
    engine::SceneObject* o = pick();
    if (op <= 3 && o) o->setActive(!o->activeSelf());
    if (op == 4 && o) o->setName(o->name() == "Apple" ? "Pear" : "Apple");
    if (op == 5) poolObject.setActive(!poolObject.activeSelf());
    // Destroying is rarer than the other operations, and the destroyed copy's entry stays in the
    // list as an empty reference that requests must pass over.
    if (op == 6 && o && step % 5 == 0) engine.world().destroyNow(*o);
    if (op == 7 && step % 7 == 0) {
      std::vector<engine::Ref<engine::SceneObject>> reversed(pool.pooledObjects.rbegin(), pool.pooledObjects.rend());
      // Reversing changes which copy comes first for a name and moves each copy to another index,
      // so anything remembered by position has to be rebuilt.
      pool.pooledObjects = std::move(reversed);  // as the driver sets a field: a new list
    }
    for (const char* name : {"Apple", "Pear"}) {
      engine::SceneObject* want = firstIdle(name);
      const std::size_t size = pool.pooledObjects.size();
      engine::SceneObject* got = pool.GetPooledObject(name);
      if (want) {
        EXPECT_EQ(got, want) << "step " << step << " " << name;
      } else {
        ASSERT_EQ(pool.pooledObjects.size(), size + 1) << "step " << step << ": none idle, a new copy";
        EXPECT_EQ(got, pool.pooledObjects.back().get());
      }
      // Only operations 8 and 9 keep what they were given; otherwise the copy stays idle and the
      // next request may return it again.
      if (op >= 8 && got) got->setActive(true);
    }
    const std::vector<std::uint64_t>& out = pool.copiesOut();
    for (std::size_t i = 0; i < pool.pooledObjects.size(); ++i) {
      const engine::SceneObject* copy = pool.pooledObjects[i].get();
      // Copy i is bit i % 64 of word i / 64, so copy 70 is bit 6 of word 1. A word past the end of
      // the vector reads as zero. No frame runs inside this loop, so the bits must be right
      // without waiting for one.
      const bool bit = i / 64 < out.size() && ((out[i / 64] >> (i % 64)) & 1) != 0;
      EXPECT_EQ(bit, copy && copy->activeInHierarchy()) << "step " << step << " copy " << i;
    }
  }
}

}  // namespace
