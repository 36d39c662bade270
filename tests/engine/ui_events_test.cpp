// [UiEvents] The interface event system over real scenes and the real frame
// loop: what gets the tap (top-most, sorting order, groups, raycast targets,
// rotation), clicks need the release over the pressed element, toggles,
// sliders, enter / exit / click for pointer handlers, and nothing at all
// while the pointer position is unknown.
#include "engine/ui_events.h"

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "engine/reflect_table.h"

namespace {

// The engine builds the probes from scene data, so a test cannot hand them a vector directly and
// they reach it through this global. It is set in SetUp and goes back to null in TearDown.
std::vector<std::string>* gEvents = nullptr;

// Turns each pointer callback into one "object.what" line. The object name tells a parent probe
// from its child, and a single shared list keeps the order of callbacks between them.
class HoverProbe : public engine::Component, public engine::PointerHandler {
  SB_COMPONENT(HoverProbe)
 public:
  void pointerClicked() override { note("click"); }
  void pointerEntered() override { note("enter"); }
  void pointerExited() override { note("exit"); }

 private:
  void note(const std::string& what) {
    // The vector is a member of the test class and dies before the inherited fixture does, so a
    // probe that is still alive then must find null here and write nothing.
    if (gEvents) gEvents->push_back(object().name() + "." + what);
  }
};
void HoverProbe::describe(engine::TypeBuilder<HoverProbe>&) {}
SB_REGISTER_COMPONENT(HoverProbe)

// Two overlapping 200 x 100 buttons in the middle of the canvas ("Under",
// then "Over" drawn on top), a toggle and a slider lower down, a hover probe
// with a child image near the top, and a 90-degree-turned bar on the left.
const char* kScene = R"({"objects": [
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"},
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}],
   "children": [
     {"id": "under", "name": "Under", "components": [{"type": "RectTransform", "size": [200, 100]},
        {"type": "Image"}, {"type": "Button"}]},
     {"id": "over", "name": "Over", "position": [50, 0, 0], "components": [{"type": "RectTransform", "size": [200, 100]},
        {"type": "Image"}, {"type": "Button"}],
      "children": [{"id": "overLabel", "name": "OverLabel", "components": [{"type": "RectTransform", "size": [50, 20]},
        {"type": "Label", "text": "go"}]}]},
     {"id": "toggle", "name": "Toggle", "position": [0, -200, 0], "components": [{"type": "RectTransform", "size": [80, 80]},
        {"type": "Image"}, {"type": "Toggle", "isOn": false}]},
     {"id": "slider", "name": "Slider", "position": [0, -320, 0], "components": [{"type": "RectTransform", "size": [400, 40]},
        {"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 10, "fillRect": "fill"}],
      "children": [{"id": "fill", "name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}]}]},
     {"id": "hover", "name": "Hover", "position": [0, 300, 0], "components": [{"type": "RectTransform", "size": [300, 100]},
        {"type": "HoverProbe"}],
      "children": [{"id": "hoverImage", "name": "HoverImage", "components": [{"type": "RectTransform", "size": [300, 100]},
        {"type": "Image"}, {"type": "HoverProbe"}]}]},
     {"id": "turned", "name": "Turned", "position": [-200, 0, 0], "rotation": [0, 0, 90],
      "components": [{"type": "RectTransform", "size": [200, 20]}, {"type": "Image"}, {"type": "Button"}]}
   ]}
]})";

class UiEventsTest : public testing_support::EngineTest {
 protected:
  // The order matters: the vector is published before start() so that no early callback is lost,
  // and the buttons can be looked up once start() has loaded the scene.
  void SetUp() override {
    gEvents = &events;
    addScene("ui", kScene);
    ASSERT_TRUE(start());
    // The lambda takes the name by value. It points at a string literal, so it stays valid after
    // the loop variable is gone.
    for (const char* name : {"Under", "Over", "Turned"})
      component<engine::Button>(name)->onClick.addListener([this, name](const std::vector<engine::Json>&) { clicks.push_back(name); });
    step();
  }
  void TearDown() override { gEvents = nullptr; }

  // Canvas point relative to the centre, as the objects above are placed.
  void tap(float dx, float dy) {
    // Offsets are added to the centre at (270, 480), so tap(-80, 0) lands on (190, 480). Press and
    // release get a frame each, and the pointer stays on this spot afterwards, which later steps
    // still see as hovering.
    backend->setPointerPosition({270 + dx, 480 + dy});
    backend->setPointerHeld(true);
    step();
    backend->setPointerHeld(false);
    step();
  }

  // Names of clicked buttons in click order. A tap does not clear the list, so a test that taps
  // repeatedly has to do so itself.
  std::vector<std::string> clicks;
  std::vector<std::string> events;
};

TEST_F(UiEventsTest, TheTopMostTargetUnderThePointerGetsTheClick) {
  struct Case {
    const char* id;
    float dx, dy;
    const char* want;  // null: nothing clicked
  };
  // Under spans x -100 to 100 and Over, shifted by 50, spans -50 to 150. So -80 meets Under alone
  // while 20 meets both. The turned bar covers x -210 to -190 and y -100 to 100; unturned it would
  // cover x -300 to -100, which is why -260 must miss.
  const Case cases[] = {
      {"only under", -80, 0, "Under"},
      {"both: the later sibling is on top", 20, 0, "Over"},
      {"the label child of Over passes the tap to it", 50, 0, "Over"},
      {"outside both", 0, 120, nullptr},
      // Turned 90 degrees: 20 wide, 200 tall on screen.
      {"inside the turned bar", -200, 80, "Turned"},
      {"where the bar would be unturned", -260, 0, nullptr},
  };
  for (const Case& c : cases) {
    clicks.clear();
    tap(c.dx, c.dy);
    if (c.want) {
      // Has to be an ASSERT, because the next line indexes the first click.
      ASSERT_EQ(clicks.size(), 1u) << c.id;
      EXPECT_EQ(clicks[0], c.want) << c.id;
    } else {
      EXPECT_TRUE(clicks.empty()) << c.id << ": clicked " << (clicks.empty() ? "" : clicks[0]);
    }
  }
}

TEST_F(UiEventsTest, AClickNeedsTheReleaseOverThePressedButton) {
  // x = 190 is 80 left of the centre, where Under is not covered by Over.
  backend->setPointerPosition({270 - 80, 480});
  backend->setPointerHeld(true);
  step();
  EXPECT_TRUE(engine::UiEvents::of(engine).showsPressed(*component<engine::Button>("Under")));
  backend->setPointerPosition({270, 480 + 300});  // dragged off
  step();
  // The pointer is still held here. The pressed look follows whether the pointer is over the
  // pressed button, not the held state alone.
  EXPECT_FALSE(engine::UiEvents::of(engine).showsPressed(*component<engine::Button>("Under")));
  // The release happens over the hover probe, so neither the button that was pressed nor whatever
  // lies under the release may report a click.
  backend->setPointerHeld(false);
  step();
  EXPECT_TRUE(clicks.empty());
  // A tap shorter than a frame (down and up before the frame samples) still clicks.
  backend->setPointerPosition({270 - 80, 480});
  backend->setPointerHeld(true);
  // Both changes come before the step, so by the time the frame runs the pointer is already up.
  // The press must be noticed apart from the current held state.
  backend->setPointerHeld(false);
  step();
  EXPECT_EQ(clicks, std::vector<std::string>{"Under"});
}

TEST_F(UiEventsTest, GroupsAndFlagsDecideWhatCanBeHit) {
  struct Case {
    const char* id;
    // Runs after the scene has been reloaded, so it looks its objects up by name at that moment
    // and holds no pointers into an earlier scene.
    std::function<void()> setup;
    const char* want;
  };
  // Two kinds of outcome are told apart. Clearing interactable leaves the element in the way, so
  // the tap is used up and nothing is clicked; clearing raycastTarget or blocksRaycasts, or
  // deactivating the object, takes it out of the hit test and Under gets the tap.
  const Case cases[] = {
      {"a non-interactable top button swallows the tap", [&] { component<engine::Button>("Over")->interactable = false; }, nullptr},
      {"a top image that is no raycast target lets it through",
       [&] { component<engine::Image>("Over")->raycastTarget = false; }, "Under"},
      {"a group that blocks no raycasts lets it through",
       [&] { find("Over")->addComponent<engine::CanvasGroup>().blocksRaycasts = false; }, "Under"},
      {"a non-interactable group above disables the button",
       [&] { find("Over")->addComponent<engine::CanvasGroup>().interactable = false; }, nullptr},
      {"an inactive top button is not there", [&] { find("Over")->setActive(false); }, "Under"},
  };
  for (const Case& c : cases) {
    // Each case starts from the authored scene.
    ASSERT_TRUE(engine.loadSceneNow(0));
    // The reload creates new buttons without the listeners from SetUp, so they are added again.
    // Turned is left out because the tap at (20, 0) cannot reach it.
    for (const char* name : {"Under", "Over"})
      component<engine::Button>(name)->onClick.addListener([this, name](const std::vector<engine::Json>&) { clicks.push_back(name); });
    step();
    c.setup();
    clicks.clear();
    tap(20, 0);
    if (c.want) {
      EXPECT_EQ(clicks, std::vector<std::string>{c.want}) << c.id;
    } else {
      EXPECT_TRUE(clicks.empty()) << c.id;
    }
  }
}

TEST_F(UiEventsTest, CanvasSortingOrderBeatsHierarchyOrder) {
  addScene("two", R"({"objects": [
    {"id": "top", "name": "TopCanvas", "components": [{"type": "Canvas", "sortingOrder": 5}],
     "children": [{"id": "a", "name": "Early", "components": [{"type": "RectTransform", "size": [100, 100]}, {"type": "Image"}]}]},
    {"id": "low", "name": "LowCanvas", "components": [{"type": "Canvas"}],
     "children": [{"id": "b", "name": "Later", "components": [{"type": "RectTransform", "size": [100, 100]}, {"type": "Image"}]}]}
  ]})");
  ASSERT_TRUE(engine.loadSceneNow(1));
  // Both images are centred on this point, so the canvas order alone decides. Early comes first in
  // the hierarchy and would lose without the higher sortingOrder.
  EXPECT_EQ(engine::UiEvents::of(engine).raycast({270, 480}), find("Early"));
  find("TopCanvas")->getComponent<engine::Canvas>()->sortingOrder = -1;
  // No frame runs between the change and this call: the raycast has to read sortingOrder afresh,
  // not an order kept from the last frame.
  EXPECT_EQ(engine::UiEvents::of(engine).raycast({270, 480}), find("Later"));
}

TEST_F(UiEventsTest, TogglesFlipAndSlidersFollowTheDrag) {
  tap(0, -200);
  EXPECT_TRUE(component<engine::Toggle>("Toggle")->isOn());
  tap(0, -200);
  EXPECT_FALSE(component<engine::Toggle>("Toggle")->isOn());

  auto* slider = component<engine::Slider>("Slider");
  // The slider is 400 wide and starts 200 left of the centre, so -100 is (200 - 100) / 400 = 0.25
  // of the way, or 2.5 on the 0 to 10 range.
  backend->setPointerPosition({270 - 100, 480 - 320});  // a quarter along
  backend->setPointerHeld(true);
  step();
  EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
  // The slider ends at +200, so the pointer has left its rectangle. The drag stays with the slider
  // as long as the pointer is held.
  backend->setPointerPosition({270 + 300, 480 - 320});  // past the end: clamped
  step();
  EXPECT_FLOAT_EQ(slider->value(), 10);
  // The fill shows the value as its right anchor, a fraction of the range: 10 out of 10 gives 1.
  EXPECT_FLOAT_EQ(component<engine::RectTransform>("Fill")->anchorMax.x, 1);
  backend->setPointerHeld(false);
  step();
  EXPECT_FLOAT_EQ(slider->value(), 10);
}

TEST_F(UiEventsTest, HandlersHearEnterExitAndClickUpTheirChain) {
  backend->setPointerPosition({270, 480 + 300});
  step();
  // Entering reaches both handlers on the chain, the child before its parent.
  EXPECT_EQ(events, (std::vector<std::string>{"HoverImage.enter", "Hover.enter"}));
  events.clear();
  tap(0, 300);
  // The pointer was already here, so the tap brings no new enter. Unlike enter, the click stops at
  // the nearest handler and Hover does not hear it.
  EXPECT_EQ(events, std::vector<std::string>{"HoverImage.click"});
  events.clear();
  backend->setPointerPosition({270, 480});
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"HoverImage.exit", "Hover.exit"}));

  // The driver's hover works without a pointer position.
  events.clear();
  // Takes effect inside the call, with no step before the events are checked.
  engine::UiEvents::of(engine).hover(find("HoverImage"));
  EXPECT_EQ(events, (std::vector<std::string>{"HoverImage.enter", "Hover.enter"}));
  events.clear();
  engine::UiEvents::of(engine).hoverNone();
  EXPECT_EQ(events, (std::vector<std::string>{"HoverImage.exit", "Hover.exit"}));
}

TEST_F(UiEventsTest, WithoutAPointerPositionNothingHappensButTheGameStillSeesTheTouch) {
  // The pointer was never placed: a held pointer is a touch, not a tap on the interface.
  backend->setPointerHeld(true);
  step();
  EXPECT_TRUE(engine.input().pointerHeld);
  backend->setPointerHeld(false);
  step();
  EXPECT_TRUE(clicks.empty());
  // Without a position there is nothing to hit, so no object may count as hovered even though the
  // pointer went down and up.
  EXPECT_EQ(engine::UiEvents::of(engine).hovered(), nullptr);
}

TEST_F(UiEventsTest, ATapOnAButtonIsStillATouchForTheGame) {
  backend->setPointerPosition({270 - 80, 480});
  backend->setPointerHeld(true);
  step();
  EXPECT_TRUE(engine.input().pointerHeld);
  // Read after a single step, while the frame that saw the press is still the latest one.
  EXPECT_TRUE(engine.input().pointerPressedThisFrame);
}

}  // namespace
