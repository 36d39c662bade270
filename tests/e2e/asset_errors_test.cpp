// A bad field in a sprite, clip or texture stops the headless binary at start
// with exit 2 and one line naming the file and the field, like every other
// content error, before any frame could hide it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "common/driver_process.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Each case copies the real content, breaks one existing field in the copy and runs the binary on
// it, so the rest of the content stays as it is in the source tree.
TEST(AssetErrors, ABadAssetFieldStopsTheHeadlessRunNamingFileAndField) {
  struct Case {
    const char* id;
    const char* file;  // under content/assets
    const char* path;  // JSON pointer of the field to break
    Json value;
    const char* want;
  };
  // The wanted texts are matched as substrings, so a list of allowed values can stop at its first
  // entry and still match when more follow.
  const Case cases[] = {
      {"broken colour", "ui.json", "/sprites/panel/color", "#2b2d4",
       "assets/ui.json: sprites.panel.color: expected a colour"},
      {"size out of range",
       "ui.json",
       "/sprites/panel/size",
       {400, 0},
       "assets/ui.json: sprites.panel.size: expected a number from 1 to 10000, got 0"},
      {"unknown shape", "ui.json", "/sprites/button/shape", "roundish",
       "assets/ui.json: sprites.button.shape: expected one of \"rect\", \"roundrect\""},
      {"layer field", "ui.json", "/sprites/panel/outline/width", -3,
       "assets/ui.json: sprites.panel.outline.width: expected a number from 0 to 10000, got -3"},
      {"clip wave", "gameplay.json", "/clips/gp_coin_blast/wave", "organ",
       "assets/gameplay.json: clips.gp_coin_blast.wave: expected one of \"sine\""},
      {"texture pattern", "gameplay.json", "/textures/gp_belt/pattern", "zigzag",
       "assets/gameplay.json: textures.gp_belt.pattern: expected one of \"plain\""},
  };
  const fs::path source = fs::path(SMASHBELT_SOURCE_DIR) / "content";
  // The process id keeps test processes running side by side out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("smashbelt-asset-errors-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    // Starting from a fresh copy keeps the field broken by the previous case from showing up in
    // this one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(source, dir / "content", fs::copy_options::recursive);
    const fs::path file = dir / "content" / "assets" / c.file;
    Json assets = Json::parse(std::ifstream(file));
    // Assigning through a JSON pointer would create a missing member, so a renamed field has to be
    // caught here, before the case quietly tests something else.
    ASSERT_TRUE(assets.contains(Json::json_pointer(c.path))) << c.id << ": the content no longer has " << c.path;
    assets[Json::json_pointer(c.path)] = c.value;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // binary reads it.
    std::ofstream(file) << assets.dump(2);

    const auto r = testing_support::runBinary(
        {"--headless", "--frames", "60", "--content", (dir / "content").string(), "--prefs", (dir / "p.db").string()});
    EXPECT_EQ(r.status, 2) << c.id << ": " << r.err;
    EXPECT_NE(r.err.find(c.want), std::string::npos) << c.id << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.id << ": one line, got " << r.err;
  }
  fs::remove_all(dir);
}

}  // namespace
