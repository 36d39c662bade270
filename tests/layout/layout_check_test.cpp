// The layout check: every page of the play scene and each of its hidden parts
// (dialogs, notices, a tab's page), shown on its own, at the
// reference phone (540 x 960) and a tall one (9:20, 540 x 1200). A page
// fails when a label's text does not fit its rectangle even at its smallest
// size, when two controls a player can tap overlap, or when a control is
// smaller than a fingertip (44 x 44 interface units).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "common/engine_fixture.h"
#include "engine/ui.h"
#include "engine/ui_events.h"
#include "engine/world.h"
#include "gameplay/full_content.h"
#include "platform/sdl/text_renderer.h"

namespace {

using engine::RectTransform;
using engine::SceneObject;
using Rect = RectTransform::Rect;

constexpr float kFingertip = 44;

// Puts each parent's name in front until the root is reached, giving paths such as
// Canvas/Page/Long for the messages.
std::string pathOf(const SceneObject& o) {
  std::string p = o.name();
  for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
  return p;
}

// One enabled Selectable is enough. An object whose selectables are all disabled cannot be tapped,
// so it escapes both the size and the overlap check.
bool isControl(const SceneObject& o) {
  for (const auto* s : o.getComponents<engine::Selectable>())
    if (s->isEnabled()) return true;
  return false;
}

// The walk starts at the object itself, so an object counts as inside itself.
bool inside(const SceneObject& ancestor, const SceneObject& o) {
  for (const engine::Transform* t = &o.transform(); t; t = t->parent())
    if (&t->object() == &ancestor) return true;
  return false;
}

// Both sides must be positive before they are multiplied, as two negative ones would give a
// positive area for rectangles that are apart on both axes. Two 120 x 80 boxes shifted by 60
// sideways share 60 x 80 = 4800; boxes that only touch share 0.
float overlapArea(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// What is wrong on the page as it shows now, one line per problem.
std::vector<std::string> problemsOf(SceneObject& page, platform::TextRenderer& fonts) {
  std::vector<std::string> out;
  std::vector<SceneObject*> controls;
  std::vector<SceneObject*> stack{&page};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // Skipping an inactive object skips everything below it too. The page and its ancestors must
    // therefore be active, or the result is an empty list.
    if (!o->activeInHierarchy()) continue;
    // Children are queued before the check for a RectTransform, so parts below an object without
    // one are still visited.
    for (engine::Transform* c : o->transform().children()) stack.push_back(&c->object());
    const auto* rt = o->getComponent<RectTransform>();
    if (!rt) continue;
    const Rect r = rt->canvasRect();
    if (const auto* label = o->getComponent<engine::Label>(); label && label->isEnabled() && !label->text.empty()) {
      // Rounds the font size to the nearest whole pixel, while the box below is cut down to whole
      // pixels. A box 100.9 wide is measured as 100, so the check errs on the strict side.
      const int px = static_cast<int>(label->fontSize + 0.5f);
      const auto fitted =
          platform::fitText(fonts, label->text, px, label->bold, static_cast<int>(r.width), static_cast<int>(r.height));
      if (!fitted.fits) {
        std::ostringstream line;
        line << pathOf(*o) << ": \"" << label->text << "\" needs " << fitted.width << " x " << fitted.height
             << " at size " << fitted.pixelSize << " in " << r.width << " x " << r.height;
        out.push_back(line.str());
      }
    }
    if (isControl(*o)) {
      if (r.width < kFingertip || r.height < kFingertip) {
        std::ostringstream line;
        line << pathOf(*o) << ": a control of " << r.width << " x " << r.height;
        out.push_back(line.str());
      }
      // A control that is too small still takes part in the overlap check, so one object can give
      // several lines.
      controls.push_back(o);
    }
  }
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      // A control nested in another one covers part of it by design, so such pairs are not
      // compared.
      if (inside(*controls[i], *controls[j]) || inside(*controls[j], *controls[i])) continue;
      const float area = overlapArea(controls[i]->getComponent<RectTransform>()->canvasRect(),
                                     controls[j]->getComponent<RectTransform>()->canvasRect());
      // An area of up to one square unit is tolerated, so that rounding at a shared edge does not
      // count as an overlap.
      if (area > 1) out.push_back(pathOf(*controls[i]) + " overlaps " + pathOf(*controls[j]));
    }
  return out;
}

// The check itself, on a small page with one fault of each kind.
class LayoutProbe : public testing_support::EngineTest {};

// Exactly three problems are expected: the long caption, the narrow button, and the pair Left and
// Right, whose centres are 60 apart while each is 120 wide. Fits and Long also lie on top of each
// other, but labels are not controls. Apart is large enough and lies below the pair.
TEST_F(LayoutProbe, ReportsOverflowSmallControlsAndOverlaps) {
  addScene("page", R"({"objects":[{"id":"Canvas","components":[{"type":"Canvas"},
    {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"size":[0,0]}],"children":[
    {"id":"Page","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"size":[0,0]}],"children":[
      {"id":"Fits","components":[{"type":"RectTransform","size":[300,60]},{"type":"Label","text":"PLAY","fontSize":32}]},
      {"id":"Long","components":[{"type":"RectTransform","size":[100,40]},
        {"type":"Label","text":"A caption far too long for so small a box","fontSize":32}]},
      {"id":"Tiny","position":[0,200,0],"components":[{"type":"RectTransform","size":[30,60]},{"type":"Button"}]},
      {"id":"Left","position":[-100,-200,0],"components":[{"type":"RectTransform","size":[120,80]},{"type":"Button"}]},
      {"id":"Right","position":[-40,-200,0],"components":[{"type":"RectTransform","size":[120,80]},{"type":"Button"}]},
      {"id":"Apart","position":[150,-300,0],"components":[{"type":"RectTransform","size":[80,80]},{"type":"Button"}]}
    ]}]}]})");
  ASSERT_TRUE(start());
  platform::TextRenderer fonts(nullptr);
  ASSERT_TRUE(fonts.hasFonts()) << fonts.fontError();
  const std::vector<std::string> problems = problemsOf(*find("Page"), fonts);
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  ASSERT_EQ(problems.size(), 3u) << all;
  EXPECT_NE(all.find("Canvas/Page/Long: \"A caption"), std::string::npos) << all;
  EXPECT_NE(all.find("Canvas/Page/Tiny: a control of 30 x 60"), std::string::npos) << all;
  // Which of the two buttons is named first depends on the walk, so only the word between them is
  // checked.
  EXPECT_NE(all.find(" overlaps "), std::string::npos) << all;
  EXPECT_EQ(all.find("Apart"), std::string::npos) << all;
}

// A page's hidden parts (its dialogs, notices, tabs' pages) are checked each
// on its own, shown one at a time, and so are the hidden parts inside those.
void checkHiddenParts(SceneObject& shown, platform::TextRenderer& fonts, std::vector<std::string>& problems) {
  // Active children are walked further, while inactive ones are set aside without looking inside
  // them. The list is complete before anything is switched on, so showing a part cannot change
  // what is collected.
  std::vector<SceneObject*> hidden, stack{&shown};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (engine::Transform* c : o->transform().children()) {
      SceneObject& child = c->object();
      (child.activeSelf() ? stack : hidden).push_back(&child);
    }
  }
  for (SceneObject* part : hidden) {
    // Without a RectTransform the part is skipped together with everything under it.
    if (!part->getComponent<RectTransform>()) continue;
    part->setActive(true);
    for (std::string& p : problemsOf(*part, fonts)) problems.push_back(std::move(p));
    // The recursion has to run while this part is still shown, because a part nested in it would
    // otherwise stay inactive in the hierarchy and be skipped. Hiding it afterwards keeps it from
    // showing along with the next one.
    checkHiddenParts(*part, fonts, problems);
    part->setActive(false);
  }
}

TEST_F(LayoutProbe, HiddenPartsAreCheckedOneAtATime) {
  // Two hidden dialogs that would overlap if shown together: each alone is
  // fine, but a caption inside a hidden part of the second does not fit.
  addScene("page", R"({"objects":[{"id":"Canvas","components":[{"type":"Canvas"},
    {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"size":[0,0]}],"children":[
    {"id":"Page","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"size":[0,0]}],"children":[
      {"id":"DialogA","active":false,"components":[{"type":"RectTransform","size":[300,300]}],"children":[
        {"id":"OkA","components":[{"type":"RectTransform","size":[200,80]},{"type":"Button"}]}]},
      {"id":"DialogB","active":false,"components":[{"type":"RectTransform","size":[300,300]}],"children":[
        {"id":"OkB","components":[{"type":"RectTransform","size":[200,80]},{"type":"Button"}]},
        {"id":"Notice","active":false,"components":[{"type":"RectTransform","size":[100,40]},
          {"type":"Label","text":"A caption far too long for so small a box","fontSize":32}]}]}
    ]}]}]})");
  ASSERT_TRUE(start());
  platform::TextRenderer fonts(nullptr);
  ASSERT_TRUE(fonts.hasFonts()) << fonts.fontError();
  SceneObject& page = *find("Page");
  EXPECT_TRUE(problemsOf(page, fonts).empty()) << "hidden parts are not on the page itself";
  std::vector<std::string> problems;
  checkHiddenParts(page, fonts, problems);
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  // The count of one proves two things: the centred buttons of the two dialogs were never
  // compared, and the search went down two levels to reach the notice.
  ASSERT_EQ(problems.size(), 1u) << all;
  EXPECT_NE(all.find("Canvas/Page/DialogB/Notice"), std::string::npos) << all;
  EXPECT_FALSE(find("DialogB")->activeSelf()) << "each part is hidden again afterwards";
}

// Only the height is applied to the canvases; the name serves the failure message.
struct Size {
  const char* name;
  float height;
};

class LayoutCheck : public testing::TestWithParam<Size> {};

TEST_P(LayoutCheck, EveryPageFits) {
  testing_support::FullGame game;
  ASSERT_TRUE(game.loadPlayScene()) << game.error;
  // Lets the scene's starts run before the pages are measured.
  game.step(2);
  platform::TextRenderer fonts(nullptr);
  ASSERT_TRUE(fonts.hasFonts()) << fonts.fontError();

  std::vector<SceneObject*> canvases;
  game.engine.world().forEachObject([&](SceneObject& o) {
    // Prototypes are only sources for copies and never show on screen, so their canvases are left
    // out.
    if (auto* c = o.getComponent<engine::Canvas>(); c && !o.isPrototype()) {
      c->height = GetParam().height;
      canvases.push_back(&o);
    }
    return true;
  });
  ASSERT_FALSE(canvases.empty());
  int pages = 0;
  std::vector<std::string> problems;
  for (SceneObject* canvas : canvases) {
    if (canvas->transform().parent()) continue;  // nested canvases are walked with their page
    canvas->setActive(true);
    // Iterates over a copy of the child list, so the loop stays valid even if switching pages on
    // and off changes the original.
    for (engine::Transform* child : std::vector<engine::Transform*>(canvas->transform().children())) {
      SceneObject& page = child->object();
      const bool was = page.activeSelf();
      page.setActive(true);
      ++pages;
      for (std::string& p : problemsOf(page, fonts)) problems.push_back(std::move(p));
      checkHiddenParts(page, fonts, problems);
      // Restores the page's earlier state, so each page leaves the scene as the next one expects
      // it.
      page.setActive(was);
    }
  }
  // Guards against an empty pass: if the walk found hardly any pages, there would be no problems
  // to report either.
  EXPECT_GT(pages, 10);
  std::string all;
  for (const auto& p : problems) all += "  " + p + "\n";
  EXPECT_TRUE(problems.empty()) << problems.size() << " layout problems at " << GetParam().name << ":\n" << all;
}

// The suite runs once per height, and the last argument gives each run a readable name in place of
// an index.
INSTANTIATE_TEST_SUITE_P(Phones, LayoutCheck, testing::Values(Size{"540x960", 960}, Size{"540x1200", 1200}),
                         [](const auto& p) { return std::string(p.param.height == 960 ? "Phone9x16" : "Tall9x20"); });

}  // namespace
