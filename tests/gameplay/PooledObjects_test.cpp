// The pool: copies by exact template name, reuse of idle copies, growth.
// [Gameplay][Pool]
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "gameplay/PooledObjects.h"

namespace {

class PoolTest : public testing_support::EngineTest {
 protected:
  PooledObjects& startPool(int pooledAmount, const std::string& extra = "") {
    addTemplate("Apple", R"({"id":"t_apple","name":"Apple","components":[{"type":"MeshRenderer"}]})");
    addTemplate("Pear", R"({"id":"t_pear","name":"Pear","active":false})");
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
    const std::size_t before = engine.log().lines().size();
    engine::SceneObject* copy = pool.GetPooledObject(c.name);
    EXPECT_EQ(copy != nullptr, c.found) << "\"" << c.name << "\"";
    if (copy) {
      EXPECT_EQ(copy->name(), c.name);
    }
    if (!c.found) {
      const auto lines = engine.log().since(before);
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
  ASSERT_EQ(pool.pooledObjects.size(), 2u);
  EXPECT_EQ(pool.pooledObjects[0].get(), early);
}

}  // namespace
