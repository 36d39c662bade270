// [Render] The interface pass without a window: fills, group alpha, drawing
// order, turned cards, tints and what is left out.
#include "platform/sdl/ui_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/engine_fixture.h"
#include "engine/assets.h"
#include "engine/ui_events.h"

namespace {

using platform::UiCommand;

// Area of a command's triangles in output pixels (the default viewport is 1:1 with the canvas).
float area(const UiCommand& c) {
  // Adds up half the absolute cross product of each vertex triple. The absolute value makes
  // winding irrelevant, so a mirrored shape still counts as positive, but overlapping triangles
  // count twice. The i + 2 bound also copes with an empty vertex list.
  float a = 0;
  for (std::size_t i = 0; i + 2 < c.vertices.size(); i += 3) {
    const auto &p = c.vertices[i], &q = c.vertices[i + 1], &r = c.vertices[i + 2];
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
  }
  return a;
}

// Horizontal extent over all vertices, whatever their order. It needs at least one vertex: with
// none, the starting bounds give -2e9.
float width(const UiCommand& c) {
  float lo = 1e9f, hi = -1e9f;
  for (const auto& v : c.vertices) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
  return hi - lo;
}

// A test calls canvas() once to load and start the scene, then changes components and calls draw()
// as often as it likes. The same view serves all those draws.
class UiViewTest : public testing_support::EngineTest {
 protected:
  // One canvas holding `children` (JSON list items).
  void canvas(const std::string& children, const std::string& extra = "") {
    // The extra text lands after the canvas object but still inside the objects list, so it has to
    // begin with its own comma.
    addScene("u", R"({"objects": [{"id": "c", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children +
                      "]}" + extra + "]}");
    ASSERT_TRUE(start());
    step();
  }
  // Builds from the world as it stands at the call, so a changed component shows in the next
  // draw() without a step. It passes the engine's UiEvents, which the button tests need, and no
  // border callback.
  std::vector<UiCommand> draw() {
    std::vector<UiCommand> out;
    view.build(engine.world(), engine.system<engine::UiEvents>(), {}, nullptr, out);
    return out;
  }
  platform::UiView view;
};

TEST_F(UiViewTest, FillMethodsCoverTheirShare) {
  struct Case {
    const char* id;
    const char* method;
    int origin;
    float amount;
  };
  const Case cases[] = {
      {"horizontal half", "Horizontal", 0, 0.5f}, {"horizontal from the right", "Horizontal", 1, 0.3f},
      // Radial fills sweep evenly by angle, so only eighths cover exactly their share of a box.
      {"vertical from the top", "Vertical", 1, 0.75f}, {"radial quarter", "Radial360", 0, 0.25f},
      {"radial most", "Radial360", 3, 0.875f},     {"radial from the top", "Radial360", 2, 0.625f},
      {"empty", "Radial360", 0, 0.f},              {"full", "Vertical", 0, 1.f},
  };
  canvas(R"({"id": "i", "name": "Img", "components": [{"type": "RectTransform", "size": [200, 100]},
            {"type": "Image", "imageType": "Filled"}]})");
  auto* img = component<engine::Image>("Img");
  for (const Case& c : cases) {
    // Wrapping the literal in std::string compares text rather than pointers. A method name that
    // matches neither test falls through to Radial360.
    img->fillMethod = c.method == std::string("Horizontal") ? engine::FillMethod::Horizontal
                      : c.method == std::string("Vertical") ? engine::FillMethod::Vertical
                                                             : engine::FillMethod::Radial360;
    img->fillOrigin = c.origin;
    img->setFillAmount(c.amount);
    const auto cmds = draw();
    // An amount of 0 may yield no command at all or one without area; both count as 0 here.
    const float got = cmds.empty() ? 0.f : area(cmds[0]);
    // The box is 20,000 square pixels, so 0.3 from the right should cover 6,000. The tolerance of
    // 40 is 0.2 percent of the box.
    EXPECT_NEAR(got, 200 * 100 * c.amount, 40) << c.id;
  }
}

TEST_F(UiViewTest, GroupAlphaMultipliesDownTheTree) {
  canvas(R"({"id": "g", "name": "Group", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0.5}],
             "children": [{"id": "h", "name": "Inner", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0.5}],
               "children": [{"id": "i", "name": "Img", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 1, 1, 0.8]}]}]}]})");
  auto cmds = draw();
  ASSERT_EQ(cmds.size(), 1u);
  // Both groups and the image's own alpha multiply: 0.5 * 0.5 * 0.8 = 0.2.
  EXPECT_NEAR(cmds[0].vertices[0].color.a, 0.2f, 1e-5f);
  // Zero on the outer group is enough to drop the image, although the inner group still has 0.5.
  component<engine::CanvasGroup>("Group")->alpha = 0;
  EXPECT_TRUE(draw().empty());
}

// Top is listed after Canvas, so hierarchy order alone would paint it last; its order of -1 has to
// bring it forward. Inside Canvas, A and B share one order and keep their sibling order.
TEST_F(UiViewTest, SortingOrderThenHierarchyDecideTheOrder) {
  canvas(R"({"id": "a", "name": "A", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#ff0000"}]},
            {"id": "b", "name": "B", "components": [{"type": "RectTransform"}, {"type": "Label", "text": "hi"}]})",
         R"(, {"id": "top", "name": "Top", "components": [{"type": "Canvas", "sortingOrder": -1}],
              "children": [{"id": "t", "name": "T", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#00ff00"}]}]})");
  const auto cmds = draw();
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].vertices[0].color.g, 1.f);  // the canvas with the lower order first
  EXPECT_EQ(cmds[1].vertices[0].color.r, 1.f);
  EXPECT_EQ(cmds[2].kind, UiCommand::Kind::Text);
  EXPECT_EQ(cmds[2].label->text, "hi");
}

TEST_F(UiViewTest, ACardTurningAboutItsVerticalAxisNarrowsAndShowsItsBack) {
  canvas(R"({"id": "card", "name": "Card", "components": [{"type": "RectTransform", "size": [100, 140]}, {"type": "Image"}]})");
  auto* t = &find("Card")->transform();
  struct Case {
    float degrees, width;
    bool mirrored;
  };
  // The width follows the cosine of the turn: 100 * cos 60 = 50, and at 120 degrees the same 50
  // with the sides swapped.
  const Case cases[] = {{0, 100, false}, {60, 50, false}, {90, 0, false}, {120, 50, true}, {180, 100, true}};
  for (const Case& c : cases) {
    t->setLocalEulerAngles({0, c.degrees, 0});
    const auto cmds = draw();
    // A command is expected even at 90 degrees, where the card is edge-on and has no width.
    ASSERT_EQ(cmds.size(), 1u) << c.degrees;
    EXPECT_NEAR(width(cmds[0]), c.width, 0.5f) << c.degrees;
    // Seen from behind, the picture's left edge (u = 0) is on the right.
    if (c.width > 1) {
      // The card turns about x = 270. Its left edge starts at 220, moves to 245 at 60 degrees, and
      // passes to 295 at 120. At 90 degrees it lies on the axis, which is why that case is
      // skipped.
      const auto& v0 = cmds[0].vertices[0];  // bottom-left corner of the picture
      const bool leftEdgeOnRight = v0.x > 270;
      EXPECT_EQ(leftEdgeOnRight, c.mirrored) << c.degrees;
    }
  }
}

TEST_F(UiViewTest, HiddenThingsAreLeftOutAndButtonsTint) {
  // Disabling an Image hides that component alone, so Kid below it must still draw. An inactive
  // object and a label with empty text must give no command.
  canvas(R"({"id": "a", "name": "Off", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}],
             "children": [{"id": "kid", "name": "Kid", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
            {"id": "b", "name": "Asleep", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"id": "e", "name": "Empty", "components": [{"type": "RectTransform"}, {"type": "Label", "text": ""}]},
            {"id": "d", "name": "Btn", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#ffffff"},
               {"type": "Button", "interactable": false, "disabledColor": [0.5, 0.5, 0.5, 0.5]}]})");
  const auto cmds = draw();
  ASSERT_EQ(cmds.size(), 2u);  // the disabled image's child, and the button
  EXPECT_FLOAT_EQ(cmds[1].vertices[0].color.r, 0.5f);
  EXPECT_FLOAT_EQ(cmds[1].vertices[0].color.a, 0.5f);
}

TEST_F(UiViewTest, NineSliceKeepsCornersAndAHeldButtonSquashes) {
  engine.assets().add("sprite", "panel", {{"shape", "roundrect"}, {"size", {100, 100}}, {"radius", 20}});
  canvas(R"({"id": "p", "name": "Panel", "components": [{"type": "RectTransform", "size": [300, 60]},
             {"type": "Image", "sprite": "panel", "imageType": "Sliced"}, {"type": "Button"}]})");
  std::vector<UiCommand> out;
  // The callback reports a border of 20 on all four sides, which fits the 60 high panel with a 20
  // high middle row. UiEvents is null, so this build has no pressed button to consider.
  view.build(engine.world(), nullptr, {}, [](const engine::Sprite&, float b[4]) { b[0] = b[1] = b[2] = b[3] = 20; }, out);
  ASSERT_EQ(out.size(), 1u);
  // Three columns by three rows of patches, with two triangles each, make 54 vertices.
  EXPECT_EQ(out[0].vertices.size(), 9u * 6u);
  // The patches must add up to the whole 18,000 square pixels; a gap or an overlap alone would
  // change the sum.
  EXPECT_NEAR(area(out[0]), 300 * 60, 1);

  // This point is the middle of the 540 by 960 canvas, where the panel sits. The step has to come
  // before draw(), as it is what carries the held pointer to the UiEvents that draw() passes on.
  backend->setPointerPosition({270, 480});
  backend->setPointerHeld(true);
  step();
  const auto held = draw();
  // draw() gives no border callback, which does not matter here because only the outer extent is
  // measured.
  EXPECT_NEAR(width(held[0]), 300 * (1 - platform::UiView::kPressSquash), 0.5f);
  EXPECT_LT(held[0].vertices[0].color.r, 1.f);  // the pressed tint
}

}  // namespace
