/*
 * Asks the rewarded-video bridge for a video and activates testRV when the callback reports true.
 */
#include "services/TestAllExample.h"

#include "engine/engine.h"
#include "engine/reflect_table.h"
#include "services/AdInitializer.h"

void TestAllExample::describe(engine::TypeBuilder<TestAllExample>& t) {
  t.field("testRV", &TestAllExample::testRV)
      .method("showRewardedAD", &TestAllExample::showRewardedAD)
      .method("LoadNesxtScene", &TestAllExample::LoadNesxtScene);
}
SB_REGISTER_COMPONENT(TestAllExample)

void TestAllExample::showRewardedAD() {
  AdInitializer* bridge = AdInitializer::instance.get();
  if (!bridge) {
    engine().log().write("TestAllExample.showRewardedAD: no AdInitializer is running");
    return;
  }
  // The callback may run long after this method returns, when the video closes. It therefore holds
  // a Ref and checks it, since a captured raw pointer could outlive the component.
  const engine::Ref<TestAllExample> self(this);
  bridge->ShowRewardedVideo([self](bool rewarded) {
    if (!rewarded) return;
    if (TestAllExample* t = self.get())
      if (engine::SceneObject* shown = t->testRV.get()) shown->setActive(true);
  });
}

void TestAllExample::LoadNesxtScene() { engine().loadScene(1); }
