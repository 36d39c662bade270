// Content files: a malformed file is refused with one message naming the
// file, object, component and field, and what was expected.
#include "engine/content.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/engine_fixture.h"
#include "common/temp_folder.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace {

// Feeds small JSON scenes to the content loader and checks either the error text or the objects
// that come out. A scene is handed over as parsed JSON or written as files into a temporary
// folder. Scenes are added or loaded first; after that, templates are built and scenes validated,
// or overrides are applied and the engine started. Malformed input is given as tables of cases,
// each run on its own fresh engine so that no scene or error state carries over. The tests for
// includes and overrides start the fixture's engine and look at live components.
class ContentTest : public testing_support::EngineTest {};

// Each scene here is valid JSON with one fault in its content, so the refusal has to come from
// validateAll() and not from parsing.
TEST_F(ContentTest, MalformedScenesNameWhereAndWhat) {
  struct Case {
    const char* id;
    // Only the array of objects; the loop wraps it as the value of "objects".
    const char* objects;
    // Looked up as a substring, so a case may give the whole message with its file or just the
    // telling part.
    const char* message;
  };
  const Case cases[] = {
      {"unknown component", R"([{"id":"a","components":[{"type":"Belt"}]}])",
       R"(scenes/s.json: object "a", component "Belt": no such component type)"},
      {"unknown field", R"([{"id":"a","components":[{"type":"Label","txt":"x"}]}])",
       R"(scenes/s.json: object "a", Label.txt: no such field)"},
      {"wrong type", R"([{"id":"belt_3","components":[{"type":"Label","fontSize":"fast"}]}])",
       R"(scenes/s.json: object "belt_3", Label.fontSize: expected a number, got "fast")"},
      {"bad enum", R"([{"id":"a","components":[{"type":"Label","alignment":"Middle"}]}])",
       R"(Label.alignment: expected one of "UpperLeft")"},
      {"dangling reference", R"([{"id":"a","components":[{"type":"Button","targetGraphic":"ghost"}]}])",
       R"(Button.targetGraphic: no object with id "ghost" in scenes/s.json)"},
      {"reference of wrong kind", R"([{"id":"a","components":[{"type":"Button","targetGraphic":"b"}]},{"id":"b"}])",
       R"(Button.targetGraphic: expected an object with a Graphic, "b" has none)"},
      {"unknown asset", R"([{"id":"a","components":[{"type":"Image","sprite":"nope"}]}])",
       R"(Image.sprite: no sprite named "nope")"},
      {"bad colour", R"([{"id":"a","components":[{"type":"Label","color":"#12"}]}])",
       R"(Label.color: expected a colour)"},
      {"bad vector", R"([{"id":"a","position":[1,2]}])", R"(object "a", position: expected [x, y, z])"},
      {"unknown object key", R"([{"id":"a","colour":"red"}])", R"(object "a", colour: unknown key)"},
      {"duplicate id", R"([{"id":"a"},{"id":"a"}])", R"(object id "a" is used twice)"},
      {"nameless", R"([{"tag":"x"}])", R"(an object needs a "name" or an "id")"},
      {"bad event target", R"([{"id":"a","components":[{"type":"Button","onClick":[{"target":"a","component":"Label","method":"X"}]}]}])",
       R"(Button.onClick[0]: "a" has no Label)"},
      {"bad event method", R"([{"id":"a","components":[{"type":"Button","onClick":[{"target":"a","component":"Button","method":"Fly"}]}]}])",
       R"(Button.onClick[0]: Button has no method "Fly")"},
      {"enabled not bool", R"([{"id":"a","components":[{"type":"Label","enabled":"yes"}]}])",
       R"(Label.enabled: expected true or false)"},
      {"list entry", R"([{"id":"a","components":[{"type":"LineRenderer","positions":[[0,0,0],[1,"x",0]]}]}])",
       R"(LineRenderer.positions[1]: expected [x, y, z])"},
  };
  for (const Case& c : cases) {
    engine::Engine fresh;
    fresh.log().setEcho(false);
    // The pieces join into one document: for the duplicate id case the parser gets
    // {"objects":[{"id":"a"},{"id":"a"}]}.
    fresh.content().addScene({"s", "scenes/s.json", nlohmann::json::parse(std::string(R"({"objects":)") + c.objects + "}")});
    std::string error;
    // No template was added, so this step has to pass. A failed ASSERT leaves the whole test,
    // while the EXPECT lines below let the remaining cases run.
    ASSERT_TRUE(fresh.content().buildTemplates(fresh.world(), error)) << c.id;
    EXPECT_FALSE(fresh.content().validateAll(fresh.world(), error)) << c.id;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.id << "\n  got: " << error << "\n want: " << c.message;
    // Validation must not leave a loaded scene in the world, even when it stops at a fault.
    EXPECT_EQ(fresh.world().loadedScenes().size(), 0u) << c.id << ": the check left a scene behind";
  }
}

// These faults must already stop loadDirectory(), so templates are never built and scenes never
// validated here.
TEST_F(ContentTest, FoldersWithBrokenFilesAreRefused) {
  const testing_support::TempFolder dir("smashbelt-content");
  struct Case {
    const char* id;
    // Pairs of a path relative to the folder and the file's text. An empty list means an empty
    // folder, which is how a lacking build.json is tested.
    std::vector<std::pair<std::string, std::string>> files;
    const char* message;
  };
  // Cases with an empty scene list show that assets and templates are read even when no scene is
  // listed. In the cycle case menu.json includes a.json, which includes itself; the reported chain
  // starts at the repeated file, so menu.json is not in it.
  const Case cases[] = {
      {"no build list", {}, "build.json: cannot be read"},
      {"build list not json", {{"build.json", "{"}}, "build.json: not valid JSON"},
      {"build list shape", {{"build.json", R"({"scenes":"menu"})"}}, "build.json: expected {\"scenes\""},
      {"missing scene", {{"build.json", R"({"scenes":["menu"]})"}}, "scenes/menu.json: cannot be read"},
      {"scene shape", {{"build.json", R"({"scenes":["menu"]})"}, {"scenes/menu.json", "[]"}}, "scenes/menu.json: expected"},
      {"asset group", {{"build.json", R"({"scenes":[]})"}, {"assets/a.json", R"({"sounds":{}})"}}, "assets/a.json: unknown asset group \"sounds\""},
      {"template json", {{"build.json", R"({"scenes":[]})"}, {"templates/t.json", "{,}"}}, "templates/t.json: not valid JSON"},
      {"missing include", {{"build.json", R"({"scenes":["menu"]})"}, {"scenes/menu.json", R"({"objects":[{"include":"parts/p.json"}]})"}},
       "scenes/parts/p.json: cannot be read"},
      {"include escapes", {{"build.json", R"({"scenes":["menu"]})"}, {"scenes/menu.json", R"({"objects":[{"include":"../x.json"}]})"}},
       "must stay inside the scenes folder"},
      {"include cycle", {{"build.json", R"({"scenes":["menu"]})"}, {"scenes/menu.json", R"({"objects":[{"include":"a.json"}]})"},
                         {"scenes/a.json", R"([{"include":"a.json"}])"}}, "include cycle: scenes/a.json -> scenes/a.json"},
  };
  for (const Case& c : cases) {
    // The folder is shared by all cases. Without this, the bad assets/a.json of the asset group
    // case would still be there for the template case and could be reported in its place.
    dir.clear();
    for (const auto& [name, text] : c.files) dir.write(name, text);
    engine::Engine fresh;
    std::string error;
    EXPECT_FALSE(fresh.content().loadDirectory(dir.path(), fresh.assets(), error)) << c.id;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.id << ": " << error;
  }
}

// Checks first that an included file's objects become part of the including scene, then that a
// fault inside the part is reported under the part's own path.
TEST_F(ContentTest, IncludedPartsJoinTheSceneAndReportTheirOwnFile) {
  const testing_support::TempFolder dir("smashbelt-include");
  dir.write("build.json", R"({"scenes":["menu"]})");
  // The include entry stands where a child would, and the button refers to an id that exists only
  // in the included file, so the reference has to be resolved after the parts are joined.
  dir.write("scenes/menu.json", R"({"objects":[{"id":"root","children":[{"include":"parts/panel.json"}]},
      {"id":"b","components":[{"type":"Button","targetGraphic":"label"}]}]})");
  // A part is a bare array of objects, unlike a scene file, which wraps its array in "objects".
  dir.write("scenes/parts/panel.json", R"([{"id":"label","components":[{"type":"Label","text":"hi"}]}])");
  std::string error;
  ASSERT_TRUE(engine.content().loadDirectory(dir.path(), engine.assets(), error)) << error;
  ASSERT_TRUE(start());
  // The object has an id but no name, and its id then serves as its name.
  EXPECT_EQ(find("label")->transform().parent()->object().name(), "root");
  EXPECT_EQ(component<engine::Button>("b")->targetGraphic.get(), component<engine::Label>("label"));

  // The same part again, now with a number where Label.text needs a string.
  dir.write("scenes/parts/panel.json", R"([{"id":"label","components":[{"type":"Label","text":7}]}])");
  engine::Engine fresh;
  fresh.log().setEcho(false);
  // Loading still succeeds, because the wrong field type is only found when the scene is
  // validated.
  ASSERT_TRUE(fresh.content().loadDirectory(dir.path(), fresh.assets(), error)) << error;
  ASSERT_TRUE(fresh.content().buildTemplates(fresh.world(), error));
  EXPECT_FALSE(fresh.content().validateAll(fresh.world(), error));
  EXPECT_NE(error.find("scenes/parts/panel.json: object \"label\", Label.text: expected a string"), std::string::npos)
      << error;
}

// Overrides are given as path=value, with the value in JSON, and must be applied before start()
// for the loaded objects to show them.
TEST_F(ContentTest, OverridesRewriteAuthoredAndDefaultValues) {
  // Both children are named "Label", so a path needs an index to reach the second. Its component
  // sets neither text nor fontSize, which makes the overrides below add values that the scene does
  // not hold.
  engine.content().addScene({"s", "scenes/s.json", nlohmann::json::parse(R"({"objects":[
      {"id":"root","name":"Root","children":[
        {"id":"l1","name":"Label","components":[{"type":"Label","text":"a"}]},
        {"id":"l2","name":"Label","components":[{"type":"Label"}]},
        {"id":"line","name":"Line","components":[{"type":"LineRenderer","positions":[[0,0,0],[1,1,1],[2,2,2]]}]}]}]})")});
  // The scene was added by hand, with no build.json to list it, so the list is set here.
  engine.content().setBuildList({"s"});
  std::string error;
  // Indexes count from zero among siblings of the same name: Label[1] is the object with id "l2".
  // The quotes belong to the JSON string.
  ASSERT_TRUE(engine.content().applyOverride("Root/Label[1]/Label.text=\"second\"", engine.world(), error)) << error;
  ASSERT_TRUE(engine.content().applyOverride("Root/Label[1]/Label.fontSize=12", engine.world(), error)) << error;
  // The star stands for every entry of the list, here all three points.
  ASSERT_TRUE(engine.content().applyOverride("Root/Line/LineRenderer.positions[*]=[9,9,9]", engine.world(), error)) << error;
  // The list has three entries, so the last valid index is 2; an index beyond that is refused and
  // does not make the list longer.
  EXPECT_FALSE(engine.content().applyOverride("Root/Line/LineRenderer.positions[7]=[9,9,9]", engine.world(), error));
  EXPECT_NE(error.find("past the end"), std::string::npos) << error;
  ASSERT_TRUE(start());
  auto labels = find("Root")->transform().children();
  // The first label keeps its authored text, which shows that the index picked one sibling only.
  EXPECT_EQ(labels[0]->object().getComponent<engine::Label>()->text, "a");
  EXPECT_EQ(labels[1]->object().getComponent<engine::Label>()->text, "second");
  EXPECT_EQ(labels[1]->object().getComponent<engine::Label>()->fontSize, 12);
  for (const auto& p : component<engine::LineRenderer>("Line")->positions) EXPECT_EQ(p, (engine::Vec3{9, 9, 9}));
}

}  // namespace
