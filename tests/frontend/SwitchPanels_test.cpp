// The panel switch: the toggle on its own object shows one of two panels,
// from the moment the component is created, in copies too.
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/ui.h"
#include "frontend/SwitchPanels.h"

namespace {

// The order of the children matters: panels() reads child 0 as the menu and child 1 as the panel.
// Both start active, a state the switch itself never produces.
const char* kScene = R"({"objects":[
  {"id":"sw","name":"Switch","components":[{"type":"Toggle"},{"type":"SwitchPanels","Menu":"menu","Panel":"panel"}],
   "children":[{"id":"menu","name":"HowToPlay"},{"id":"panel","name":"Credits"}]}]})";

class SwitchPanelsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    addScene("switch", kScene);
    ASSERT_TRUE(start());
    step();
  }
  engine::Toggle& toggle(engine::SceneObject& o) { return *o.getComponent<engine::Toggle>(); }
  // Gives the active flags as menu first, panel second. Going through the object's own children,
  // not through names, keeps a copy apart from its original.
  std::pair<bool, bool> panels(engine::SceneObject& o) {
    return {o.transform().child(0)->object().activeSelf(), o.transform().child(1)->object().activeSelf()};
  }
};

TEST_F(SwitchPanelsTest, ToggleShowsMenuWhileOnAndPanelWhileOff) {
  engine::SceneObject& sw = *find("Switch");
  EXPECT_EQ(panels(sw), std::make_pair(true, true)) << "authored states stand until the toggle changes";
  struct Case {
    const char* id;
    bool on;
    std::pair<bool, bool> want;
  };
  // The toggle starts on, so the first click turns it off and each later click flips it again.
  const Case cases[] = {{"off", false, {false, true}}, {"on", true, {true, false}}, {"off again", false, {false, true}}};
  for (const Case& c : cases) {
    ASSERT_TRUE(toggle(sw).click()) << c.id;
    EXPECT_EQ(toggle(sw).isOn(), c.on) << c.id;
    EXPECT_EQ(panels(sw), c.want) << c.id;
  }
  // Three clicks must not have added further listeners.
  EXPECT_EQ(toggle(sw).onValueChanged.listenerCount(), 1u);
}

TEST_F(SwitchPanelsTest, CopyListensToItsOwnToggleAndSwitchesItsOwnPanels) {
  engine::SceneObject& original = *find("Switch");
  engine::SceneObject& copy = engine.world().instantiate(original);
  // Checked with no frame in between, so the copy has to subscribe on creation. A count of 1 also
  // rules out a second subscription carried over from the original.
  EXPECT_EQ(toggle(copy).onValueChanged.listenerCount(), 1u);
  toggle(copy).click();
  EXPECT_EQ(panels(copy), std::make_pair(false, true));
  EXPECT_EQ(panels(original), std::make_pair(true, true));
}

// The missing toggle is reported in the log with the object's name.
TEST_F(SwitchPanelsTest, WithoutAToggleItSaysSo) {
  addScene("bare", R"({"objects":[{"id":"s","name":"Lonely","components":[{"type":"SwitchPanels"}]}]})");
  engine.loadScene(1);
  step();
  EXPECT_NE(logText().find("SwitchPanels on \"Lonely\": the object has no Toggle"), std::string::npos) << logText();
}

}  // namespace
