/*
 * Prepares the play content for tests and loads it into a headless engine. fullPlayContent copies
 * the content folder once per program and completes the menu scene's includes in the copy, leaving
 * the source untouched. FullGame's constructor sets up the backend and seed, and loadPlayScene
 * then loads that copy.
 */
#include "gameplay/full_content.h"

#include <filesystem>
#include <fstream>

#include "common/temp_folder.h"
#include "engine/content.h"

namespace testing_support {
namespace fs = std::filesystem;

const std::string& fullPlayContent() {
  // Removed when the test program ends.
  static const TempFolder made("smashbelt-play-content");
  static const std::string folder = [] {
    const fs::path src = fs::path(SMASHBELT_SOURCE_DIR) / "content";
    const fs::path dst = made / "content";
    fs::copy(src, dst, fs::copy_options::recursive);
    const fs::path scene = dst / "scenes" / "menu.json";
    nlohmann::json d = nlohmann::json::parse(std::ifstream(scene));
    for (const char* part : {"ui_hud", "ui_levelend", "ui_themes", "missions", "shop", "bronze", "puzzle", "settings",
                             "ui_menu"}) {
      const std::string inc = std::string("parts/") + part + ".json";
      bool listed = false;
      // A part the scene already includes is skipped, so its objects don't appear twice.
      for (const nlohmann::json& o : d["objects"]) listed = listed || (o.is_object() && o.value("include", "") == inc);
      if (!listed && fs::exists(dst / "scenes" / inc)) d["objects"].push_back({{"include", inc}});
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // path is handed out.
    std::ofstream(scene) << d.dump(1);
    return dst.string();
  }();
  return folder;
}

FullGame::FullGame(unsigned long long seed) {
  engine.log().setEcho(false);
  auto b = std::make_unique<platform::HeadlessBackend>(1.f / 60.f);
  // The raw pointer is taken first because the move below gives ownership to the engine.
  backend = b.get();
  engine.setBackend(std::move(b));
  engine.random().seed(seed);
}

bool FullGame::loadPlayScene() {
  if (!engine.content().loadDirectory(fullPlayContent(), engine.assets(), error)) return false;
  if (!engine.content().buildTemplates(engine.world(), error)) return false;
  if (!engine.loadSceneNow("menu")) {
    error = engine.log().lines().empty() ? "the play scene did not load" : engine.log().lines().back();
    return false;
  }
  return true;
}

}  // namespace testing_support
