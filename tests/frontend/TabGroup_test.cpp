// Tab groups: selection by the tab's place among all its parent's children,
// pictures of the selected and idle tabs, enter and exit resetting every
// subscribed tab, and tabs joining as they start.
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/assets.h"
#include "engine/ui.h"
#include "frontend/Tabs.h"

namespace {

// Builds a small scene as JSON text, then checks which page shows, which tab is marked and which
// tabs have joined the group. SetUp registers three named sprites, starts the engine and runs one
// frame, so that the five active tabs have subscribed before a test body begins. The tests call
// the pointer events on the tabs directly and read the result back from the pages, the Image
// sprites and group->selectedTab. Two tests load a second scene instead, which leaves the group
// pointer from SetUp unused there.
std::string tabJson(const std::string& name, bool active = true) {
  return R"({"id":")" + name + R"(","name":")" + name + R"(",)" + (active ? "" : R"("active":false,)") +
         R"("components":[{"type":"Image","sprite":"authored"},{"type":"TabButton","tabGroup":"group"}]})";
}

// A row of five tabs (the fifth past the last of four pages), a sixth that
// has not started, and the group on the row.
std::string scene() {
  std::string row = R"({"id":"group","name":"Row","components":[{"type":"TabGroup","tabIdle":"idle",
      "tabActivate":"active","ObjectsToChange":["p0","p1","p2","p3"]}],"children":[)";
  // A comma follows each of the five tabs, so the inactive sleeper must come last to close the
  // list as valid JSON.
  for (int i = 0; i < 5; ++i) row += tabJson("Tab" + std::to_string(i)) + ",";
  row += tabJson("Sleeper", false) + "]}";
  std::string pages;
  // Each page brings its own leading comma because the row object stands before it. Page1 starts
  // hidden, giving true, false, true, true, a pattern that no click in these tests produces, so an
  // untouched scene cannot pass for a clicked one.
  for (int i = 0; i < 4; ++i)
    pages += R"(,{"id":"p)" + std::to_string(i) + R"(","name":"Page)" + std::to_string(i) + R"(","active":)" +
             (i == 1 ? "false" : "true") + "}";
  return R"({"objects":[)" + row + pages + "]}";
}

class TabGroupTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    for (const char* s : {"authored", "idle", "active"}) engine.assets().add("sprite", s, {{"size", {10, 10}}});
    addScene("tabs", scene());
    ASSERT_TRUE(start());
    step();
    group = component<TabGroup>("Row");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use group
    // without checking it for null.
    ASSERT_NE(group, nullptr);
  }
  TabButton& tab(int i) { return *component<TabButton>("Tab" + std::to_string(i)); }
  // A missing sprite comes back as the text "none", so a lost picture fails as a readable mismatch
  // and not as a null dereference.
  std::string sprite(const std::string& name) {
    const engine::Sprite* s = component<engine::Image>(name)->sprite;
    return s ? s->name() : "none";
  }
  std::vector<bool> pages() {
    std::vector<bool> p;
    for (int i = 0; i < 4; ++i) p.push_back(find("Page" + std::to_string(i))->activeSelf());
    return p;
  }
  TabGroup* group = nullptr;
};

TEST_F(TabGroupTest, ClickShowsThePageAtTheTabsPlaceAndMarksOnlyThatTab) {
  struct Case {
    const char* id;
    int tab;
    std::vector<bool> wantPages;
  };
  const Case cases[] = {
      {"third of four", 2, {false, false, true, false}},
      {"first", 0, {true, false, false, false}},
      {"last page", 3, {false, false, false, true}},
      {"past the last page", 4, {false, false, false, false}},
  };
  // The cases share one scene, so each click must also undo the one before: after tab 2 has shown
  // Page2, clicking tab 0 has to hide Page2 and show Page0.
  for (const Case& c : cases) {
    tab(c.tab).pointerClicked();
    EXPECT_EQ(pages(), c.wantPages) << c.id;
    EXPECT_EQ(group->selectedTab.get(), &tab(c.tab)) << c.id;
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(sprite("Tab" + std::to_string(i)), i == c.tab ? "active" : "idle") << c.id << ", tab " << i;
  }
}

// Underline is child 0 and Tab is child 1, so the click shows Page1 even though Tab is the only
// tab in the group. Counting subscribed tabs instead would give place 0 and leave Page0 showing.
TEST_F(TabGroupTest, EveryChildOfTheParentCountsForThePlace) {
  // A decoration ahead of the tabs shifts them by one page.
  addScene("decorated", R"({"objects":[
    {"id":"group","name":"Row","components":[{"type":"TabGroup","tabIdle":"idle","tabActivate":"active",
      "ObjectsToChange":["p0","p1"]}],"children":[
      {"id":"deco","name":"Underline"},
      {"id":"t","name":"Tab","components":[{"type":"Image"},{"type":"TabButton","tabGroup":"group"}]}]},
    {"id":"p0","name":"Page0"},{"id":"p1","name":"Page1","active":false}]})");
  // Scenes are numbered in the order they were added: SetUp's "tabs" is 0, so "decorated" is 1.
  engine.loadScene(1);
  step();
  component<TabButton>("Tab")->pointerClicked();
  EXPECT_FALSE(find("Page0")->activeSelf());
  EXPECT_TRUE(find("Page1")->activeSelf());
}

TEST_F(TabGroupTest, EnterAndExitResetEveryStartedTabAndLeaveThePages) {
  const std::vector<bool> authored = pages();
  tab(0).pointerEntered();
  EXPECT_EQ(pages(), authored) << "no page changes before the first click";
  EXPECT_EQ(group->selectedTab.get(), nullptr);

  tab(2).pointerClicked();
  const std::vector<bool> selected = pages();
  struct Case {
    const char* id;
    // A pointer to member lets one loop drive both the enter and the exit event.
    void (TabButton::*event)();
    int on;
  };
  const Case cases[] = {{"enter another tab", &TabButton::pointerEntered, 1},
                        {"exit another tab", &TabButton::pointerExited, 3},
                        {"enter the selected tab", &TabButton::pointerEntered, 2}};
  for (const Case& c : cases) {
    // Selecting tab 2 again puts its "active" picture back, so the idle pictures checked below
    // must come from this case's event and not from the previous one.
    tab(2).pointerClicked();
    (tab(c.on).*c.event)();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sprite("Tab" + std::to_string(i)), "idle") << c.id << ", tab " << i;
    EXPECT_EQ(pages(), selected) << c.id;
    EXPECT_EQ(group->selectedTab.get(), &tab(2)) << c.id;
  }
  EXPECT_EQ(sprite("Sleeper"), "authored") << "a tab that has not started has not joined";
}

TEST_F(TabGroupTest, TabsJoinInStartOrderWithoutADuplicateCheck) {
  ASSERT_EQ(group->tabButtons.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(group->tabButtons[static_cast<std::size_t>(i)].get(), &tab(i));

  // Switching the object on is not enough by itself; the frame that follows lets its tab start and
  // join, behind the five already listed.
  find("Sleeper")->setActive(true);
  step();
  ASSERT_EQ(group->tabButtons.size(), 6u);
  EXPECT_EQ(group->tabButtons[5].get(), component<TabButton>("Sleeper"));

  // Tab0 is now listed twice, 6 + 1 = 7 entries, and the click on another tab must still leave it
  // idle.
  group->Subscribe(tab(0));
  EXPECT_EQ(group->tabButtons.size(), 7u);
  tab(1).pointerClicked();
  EXPECT_EQ(sprite("Tab0"), "idle");
}

TEST_F(TabGroupTest, TabWithoutGroupSaysSoOnceAndDoesNothing) {
  addScene("lonely", R"({"objects":[{"id":"t","name":"Tab","components":[{"type":"Image"},{"type":"TabButton"}]}]})");
  engine.loadScene(1);
  step();
  TabButton* t = component<TabButton>("Tab");
  ASSERT_NE(t, nullptr);
  t->pointerClicked();
  t->pointerEntered();
  t->pointerExited();
  const std::string log = logText();
  EXPECT_NE(log.find("TabButton on \"Tab\": tabGroup names no TabGroup"), std::string::npos) << log;
  // The first and last match coincide only when the word occurs once. They would also be equal
  // with no match at all, which the check above rules out.
  EXPECT_EQ(log.find("TabButton"), log.rfind("TabButton")) << "one line, not one per event: " << log;
}

}  // namespace
