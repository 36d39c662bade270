// How the world keeps its objects: Refs that turn null with their target
// (whose token is made on demand and shared by every holder), objects found
// by uid while thousands come and go, and names, tags and content ids shared by
// copies without one copy's change reaching another.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/engine_fixture.h"
#include "engine/ref.h"
#include "engine/world.h"

namespace {

using engine::Ref;
using engine::SceneObject;

class ObjectStoreTest : public testing_support::EngineTest {
 protected:
  engine::Scene& scene() {
    if (!scene_) scene_ = &engine.world().addScene("store", 0);
    return *scene_;
  }
  SceneObject& make(const std::string& name) { return engine.world().createObject(name, scene()); }

 private:
  engine::Scene* scene_ = nullptr;
};

// A Lifetime of its own, to see a token outlive its target in every order.
struct Target : engine::Lifetime {
  int value = 0;
};

TEST(LifetimeTokenTest, RefsTurnNullWhateverOrderHoldersAndTargetGoIn) {
  struct Case {
    const char* what;
    bool refBeforeCopy;   // the first Ref is taken before the second exists
    bool dropFirstEarly;  // one holder goes before the target
  };
  for (const Case& c : {Case{"both outlive the target", true, false}, Case{"one holder goes first", true, true},
                        Case{"second Ref copied from the first", false, false}}) {
    SCOPED_TRACE(c.what);
    auto target = std::make_unique<Target>();
    auto first = std::make_unique<Ref<Target>>(target.get());
    Ref<Target> second = c.refBeforeCopy ? Ref<Target>(target.get()) : *first;
    EXPECT_EQ(first->get(), target.get());
    EXPECT_EQ(second.get(), target.get());
    if (c.dropFirstEarly) first.reset();
    EXPECT_TRUE(second);  // a holder going does not end the target's life
    target.reset();
    EXPECT_FALSE(second);
    EXPECT_TRUE(second == nullptr);
    if (first) {
      EXPECT_FALSE(*first);
    }
  }
}

TEST(LifetimeTokenTest, ACopiedTargetHasALifeOfItsOwnAndEmptyTokensAreExpired) {
  EXPECT_TRUE(engine::LifetimeToken{}.expired());
  auto original = std::make_unique<Target>();
  const Ref<Target> toOriginal(original.get());
  auto copy = std::make_unique<Target>(*original);
  const Ref<Target> toCopy(copy.get());
  const engine::LifetimeToken watch = copy->lifetimeToken();
  original.reset();
  EXPECT_FALSE(toOriginal);
  EXPECT_TRUE(toCopy);
  EXPECT_FALSE(watch.expired());
  *copy = Target{};  // assignment keeps the target's own life
  EXPECT_TRUE(toCopy);
  copy.reset();
  EXPECT_FALSE(toCopy);
  EXPECT_TRUE(watch.expired());
}

TEST(LifetimeTokenTest, AReassignedRefFollowsItsNewTarget) {
  Target a, b;
  Ref<Target> ref(&a);
  {
    Target gone;
    ref.reset(&gone);
    EXPECT_EQ(ref.get(), &gone);
  }
  EXPECT_FALSE(ref);
  ref = Ref<Target>(&b);
  EXPECT_EQ(ref.get(), &b);
  ref.reset();
  EXPECT_FALSE(ref);
}

TEST_F(ObjectStoreTest, ObjectsAreFoundByUidWhileMostOfThemComeAndGo) {
  engine::World& world = engine.world();
  const std::size_t before = world.objectCount();
  std::vector<std::uint64_t> kept, gone;
  for (int round = 0; round < 3; ++round) {
    std::vector<SceneObject*> made;
    for (int i = 0; i < 300; ++i) made.push_back(&make("o" + std::to_string(i)));
    // Destroy four in five, so the list's holes pass half of it and it is closed up.
    for (std::size_t i = 0; i < made.size(); ++i) {
      if (i % 5 == 0) {
        kept.push_back(made[i]->uid());
      } else {
        gone.push_back(made[i]->uid());
        world.destroy(*made[i]);
      }
    }
    world.flushDestroyed();
    EXPECT_EQ(world.objectCount(), before + kept.size());
  }
  for (std::uint64_t uid : kept) {
    SceneObject* o = world.objectByUid(uid);
    ASSERT_NE(o, nullptr) << uid;
    EXPECT_EQ(o->uid(), uid);
  }
  for (std::uint64_t uid : gone) EXPECT_EQ(world.objectByUid(uid), nullptr) << uid;
  EXPECT_EQ(world.objectByUid(0), nullptr);
  EXPECT_EQ(world.objectByUid(kept.back() + 1000), nullptr);
  // Objects made after the compaction are found too.
  const std::uint64_t late = make("late").uid();
  EXPECT_EQ(world.objectByUid(late)->name(), "late");
}

TEST_F(ObjectStoreTest, CopiesShareNamesTagsAndContentIdsButChangeThemAlone) {
  engine::World& world = engine.world();
  SceneObject& original = make("Apple");
  world.setContentId(original, "apple");
  original.setTag("Fruit");
  SceneObject& copy = world.instantiate(original);
  EXPECT_EQ(copy.tag(), "Fruit");
  EXPECT_EQ(copy.contentId(), "apple");
  EXPECT_EQ(&copy.tag(), &original.tag());  // one stored text, not a copy each
  copy.setTag("Smashed");
  EXPECT_TRUE(copy.compareTag("Smashed"));
  EXPECT_TRUE(original.compareTag("Fruit"));
  SceneObject& second = world.instantiate(original);
  EXPECT_EQ(&second.name(), &copy.name());
  EXPECT_EQ(second.name(), "Apple(Clone)");
  second.setName("Picked");
  EXPECT_EQ(second.name(), "Picked");
  EXPECT_EQ(copy.name(), "Apple(Clone)");
  EXPECT_EQ(original.name(), "Apple");
  EXPECT_EQ(make("fresh").tag(), "Untagged");
  EXPECT_EQ(make("fresh").contentId(), "");
}

}  // namespace
