// Content a hostile or broken folder can hold: deep chains, include cycles, FIFOs, numbers that
// do not fit, overrides with bad indexes. Each is one message; none hangs or overflows the stack.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/engine_fixture.h"
#include "common/temp_folder.h"
#include "engine/content.h"

namespace {

namespace fs = std::filesystem;

// A chain of `depth` objects, each the only child of the one before.
std::string chain(int depth) {
  // chain(1) gives {"id":"o0","children":[{"id":"leaf"}]}, so the text holds depth + 1 objects.
  // Each one before the leaf adds two levels of JSON nesting, its own braces and its array.
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"id":"o)" + std::to_string(i) + R"(","children":[)";
  s += "{\"id\":\"leaf\"}";
  // Closes the array and the object of each link, as many times as the first loop opened them.
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}

// Holds only the folder. load() makes a new engine on each call, so a refused folder leaves
// nothing behind for the next one.
class HostileContentTest : public ::testing::Test {
 protected:
  // mkfifo() does not create parent folders, so the FIFO tests need this one to exist before they
  // run.
  void SetUp() override { fs::create_directories(dir_ / "scenes"); }
  void write(const std::string& name, const std::string& text) { dir_.write(name, text); }
  // Loads the folder and checks every scene; "" when all of it is fine.
  std::string load() {
    engine::Engine fresh;
    fresh.log().setEcho(false);
    std::string error;
    // The three stages depend on each other in this order, and the first to fail gives the
    // message.
    if (!fresh.content().loadDirectory(dir_.path(), fresh.assets(), error)) return error;
    if (!fresh.content().buildTemplates(fresh.world(), error)) return error;
    if (!fresh.content().validateAll(fresh.world(), error)) return error;
    return "";
  }
  testing_support::TempFolder dir_{"smashbelt-hostile"};
};

TEST_F(HostileContentTest, EachHostileFolderIsOneShortMessage) {
  struct Case {
    const char* id;
    std::vector<std::pair<std::string, std::string>> files;
    // A part of the expected message; the length of the whole is checked separately in the loop.
    const char* message;
  };
  const std::string menu = R"({"scenes":["menu"]})";
  // The depths are chosen to hit one limit at a time. chain(3000) passes 256 JSON levels, while
  // chain(100) makes 2 + 200 + 1 = 203 and so gets as far as the limit of 64 objects. In the
  // include case neither file passes 64 alone, but 40 objects plus the 41 of a.json do. The 13
  // replaced there is the length of {"id":"leaf"}. In the template, o0 is the first object, which
  // makes o63 the 64th.
  const Case cases[] = {
      {"children 3000 deep",
       {{"build.json", menu}, {"scenes/menu.json", R"({"objects":[)" + chain(3000) + "]}"}},
       "scenes/menu.json: nested deeper than 256 levels at line 1, column"},
      {"children deeper than objects may nest",
       {{"build.json", menu}, {"scenes/menu.json", R"({"objects":[)" + chain(100) + "]}"}},
       "scenes/menu.json: objects nested deeper than 64 levels"},
      {"template deeper than objects may nest",
       {{"build.json", R"({"scenes":[]})"}, {"templates/t.json", chain(100)}},
       "templates/t.json: object \"o63\" has children nested deeper than 64 levels"},
      {"includes that each nest a little",
       {{"build.json", menu},
        {"scenes/menu.json", R"({"objects":[)" +
                                 chain(40).replace(chain(40).find("{\"id\":\"leaf\"}"), 13, R"({"include":"a.json"})") +
                                 "]}"},
        {"scenes/a.json", "[" + chain(40) + "]"}},
       "scenes/a.json: objects nested deeper than 64 levels"},
      {"include cycle of two",
       {{"build.json", menu},
        {"scenes/menu.json", R"({"objects":[{"include":"a.json"}]})"},
        {"scenes/a.json", R"([{"id":"x","children":[{"include":"b.json"}]}])"},
        {"scenes/b.json", R"([{"include":"a.json"}])"}},
       "scenes/b.json: include cycle: scenes/a.json -> scenes/b.json -> scenes/a.json"},
      {"a scene including itself",
       {{"build.json", menu}, {"scenes/menu.json", R"({"objects":[{"include":"menu.json"}]})"}},
       "include cycle: scenes/menu.json -> scenes/menu.json"},
      {"number too large in a field",
       {{"build.json", menu},
        {"scenes/menu.json", R"({"objects":[{"id":"a","components":[{"type":"Label","fontSize":1e400}]}]})"}},
       "scenes/menu.json: not valid JSON at line 1, column 64 (a number too large ('1e400'"},
      {"number too large for a float field",
       {{"build.json", menu}, {"scenes/menu.json", R"({"objects":[{"id":"a","position":[1e300,0,0]}]})"}},
       "scenes/menu.json: object \"a\", position: expected [x, y, z]"},
      {"a scene that is a folder",
       {{"build.json", menu}, {"scenes/menu.json/x", "{}"}},
       "scenes/menu.json: not a regular file"},
      {"an id of a megabyte",
       {{"build.json", menu},
        {"scenes/menu.json", R"({"objects":[{"id":")" + std::string(1 << 20, 'i') + R"(","colour":1}]})"}},
       "(1048576 characters)\", colour: unknown key"},
  };
  for (const Case& c : cases) {
    // Files of the case before, such as a scene or a part of the same name, must not be picked up
    // by this one.
    dir_.clear();
    for (const auto& [name, text] : c.files) write(name, text);
    const std::string error = load();
    // Cut to 500 characters, so that an overlong message does not flood the test output.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.id << "\n  got: " << error.substr(0, 500);
    // A message that quoted the megabyte id in full would match the text and still fail here.
    EXPECT_LT(error.size(), 600u) << c.id;
  }
}

TEST_F(HostileContentTest, AFifoInPlaceOfASceneIsRefusedWithoutHanging) {
  write("build.json", R"({"scenes":["menu"]})");
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
  // The kind of file therefore has to be checked before it is opened, or the test would hang.
  ASSERT_EQ(::mkfifo((dir_ / "scenes/menu.json").c_str(), 0600), 0);
  EXPECT_EQ(load(), "scenes/menu.json: not a regular file");
}

TEST_F(HostileContentTest, AFifoInPlaceOfAnIncludeIsRefusedWithoutHanging) {
  write("build.json", R"({"scenes":["menu"]})");
  // The scene itself is a regular file, so the refusal must come from the read of the included
  // part.
  write("scenes/menu.json", R"({"objects":[{"include":"part.json"}]})");
  ASSERT_EQ(::mkfifo((dir_ / "scenes/part.json").c_str(), 0600), 0);
  EXPECT_EQ(load(), "scenes/part.json: not a regular file");
}

TEST_F(HostileContentTest, ALongBuildListOfOneSceneReadsItOnce) {
  std::string list;
  // Puts a comma before each entry but the first, giving "menu","menu" and so on.
  for (int i = 0; i < 2000; ++i) list += std::string(i ? "," : "") + "\"menu\"";
  write("build.json", R"({"scenes":[)" + list + "]}");
  write("scenes/menu.json", R"({"objects":[{"include":"part.json"}]})");
  write("scenes/part.json", R"([{"id":"a"}])");
  engine::Engine fresh;
  std::string error;
  ASSERT_TRUE(fresh.content().loadDirectory(dir_.path(), fresh.assets(), error)) << error;
  // Repeated names are kept as separate entries of the list.
  EXPECT_EQ(fresh.content().buildList().size(), 2000u);
  // Once read, the scene does not depend on its files any more: a second read would fail.
  ASSERT_NE(fresh.content().sceneAt(1999), nullptr);
  // The first and last entries must be the very same scene, not equal copies. The null check above
  // is needed, since two nulls would also compare equal.
  EXPECT_EQ(fresh.content().sceneAt(1999), fresh.content().sceneAt(0));
}

TEST_F(HostileContentTest, OverridesWithBadValuesOrIndexesAreOneMessage) {
  write("build.json", R"({"scenes":["menu"]})");
  write("scenes/menu.json", R"({"objects":[{"id":"Root","components":[{"type":"Label","text":"a"}]}]})");
  struct Case {
    const char* id;
    // Null for the case whose text is too long to write out; the loop builds that one.
    const char* assignment;
    const char* message;
  };
  // 1e999 is beyond the range of a double, and the index of 20 digits is larger than a 64-bit
  // integer can hold. Neither may be cut down to a value that happens to work.
  const Case cases[] = {
      {"number too large", "Root/Label.fontSize=1e999", "--set 'Root/Label.fontSize=1e999': the value: not valid JSON"},
      {"index not a number", "Root[x]/Label.text=\"b\"", "no object at \"Root[x]\""},
      {"index of 20 digits", "Root[99999999999999999999]/Label.text=\"b\"", "no object at"},
      {"value nested 100000 deep", nullptr, "nested deeper than 256 levels"},
  };
  for (const Case& c : cases) {
    engine::Engine fresh;
    fresh.log().setEcho(false);
    std::string error;
    // The folder is sound and has to load, so the refusal below is due to the override alone.
    ASSERT_TRUE(fresh.content().loadDirectory(dir_.path(), fresh.assets(), error)) << error;
    // The brackets are balanced, which leaves depth as the fault: 100000 levels against a limit of
    // 256.
    const std::string assignment =
        c.assignment ? c.assignment : "Root/Label.text=" + std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(fresh.content().applyOverride(assignment, fresh.world(), error)) << c.id;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.id << "\n  got: " << error.substr(0, 500);
    // The limit matters most for the nested value, whose assignment is over 200000 characters long
    // and must not be quoted whole.
    EXPECT_LT(error.size(), 600u) << c.id;
  }
}

}  // namespace
