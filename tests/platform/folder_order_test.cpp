// [Layout] The folders of src/ include one way only, along the written order,
// and the engine uses no SDL: the guard script in tools/ must pass on the tree,
// and must catch each kind of breach.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Returns the script's exit code, or -1 if the shell did not start or was ended by a signal. The
// text of both output streams is collected in `output`, which is cleared first so that nothing
// from an earlier run can satisfy a search.
int runGuard(const fs::path& root, std::string& output) {
  const std::string cmd = "bash '" + (fs::path(SMASHBELT_SOURCE_DIR) / "tools/check_folder_order.sh").string() + "' '" +
                          root.string() + "' 2>&1";
  output.clear();
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) output += buf;
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FolderOrder, TheTreeFollowsTheOrder) {
  std::string out;
  EXPECT_EQ(runGuard(SMASHBELT_SOURCE_DIR, out), 0) << out;
}

// A small tree whose includes all point down, plus one bad file.
struct Case {
  const char* id;
  const char* file;  // under src/
  const char* line;
  const char* reported;  // the part of the output that names the breach
};

// Each case builds its own tree with two clean files and one bad one, then checks three things:
// the script exits with 1, its output names the breach, and it does not mention the clean files.
TEST(FolderOrder, TheGuardCatchesABreach) {
  const Case cases[] = {
      {"SDL header in the engine", "engine/bad.cpp", "#include <SDL.h>", "src/engine/bad.cpp:1:"},
      {"SDL call in the engine", "engine/bad.cpp", "void f() { SDL_Delay(1); }", "src/engine/bad.cpp:1:"},
      {"mixer call in the engine", "engine/bad.cpp", "int v = Mix_Volume(-1, -1);", "src/engine/bad.cpp:1:"},
      {"game header in the engine", "engine/bad.cpp", "#include \"gameplay/BeltObject.h\"", "src/engine/bad.cpp:1:"},
      {"platform header in the engine", "engine/bad.cpp", "#include \"platform/sdl/sdl_backend.h\"",
       "src/engine/bad.cpp:1:"},
      {"play code including the flow", "gameplay/bad.cpp", "#include \"flow/UIManager.h\"",
       "src/gameplay/bad.cpp:1: #include \"flow/UIManager.h\""},
      {"a folder beside it", "audio/bad.h", "#include \"motion/TweenScale.h\"", "src/audio/bad.h:1:"},
      {"a nested folder upwards", "platform/sdl/bad.cpp", "#include \"platform/web/page_calls.h\"",
       "src/platform/sdl/bad.cpp:1:"},
      {"the SDKs including their users", "services/sdk/bad.cpp", "#include \"services/AdInitializer.h\"",
       "src/services/sdk/bad.cpp:1:"},
      {"the engine's internal headers from outside it", "gameplay/bad.cpp", "#include \"engine/internal/tick_list.h\"",
       "src/gameplay/bad.cpp:1:"},
      {"a folder the order does not list", "newfolder/bad.cpp", "int x = 0;",
       "src/newfolder/: not in the folder order"},
  };
  for (const Case& c : cases) {
    const testing_support::TempFolder folder("sb-folder-order");
    const fs::path& root = folder.path();
    // An ofstream does not create missing folders and would fail without a word, so the folders
    // have to exist before the files are written.
    fs::create_directories(root / "src/engine");
    fs::create_directories(root / "src/gameplay");
    // These temporary streams close at the end of their statements, so the text is on disk before
    // the script reads it. Keep that in mind when giving one a name: it would stay open, perhaps
    // unflushed, during the run.
    std::ofstream(root / "src/engine/clean.h") << "#pragma once\n#include \"engine/math.h\"\n";
    std::ofstream(root / "src/gameplay/clean.cpp") << "#include \"gameplay/clean.h\"\n#include \"motion/TweenMove.h\"\n"
                                                      "#include \"audio/SoundManager.h\"\n#include \"engine/math.h\"\n";
    const fs::path bad = root / "src" / c.file;
    // The bad file may sit in a folder the clean tree lacks, such as platform/sdl or newfolder.
    fs::create_directories(bad.parent_path());
    std::ofstream(bad) << c.line << "\n";
    std::string out;
    EXPECT_EQ(runGuard(root, out), 1) << c.id << ": " << out;
    EXPECT_NE(out.find(c.reported), std::string::npos) << c.id << ": " << out;
    // Guards against a script that flags everything. The search covers the whole output, so
    // neither the temp folder's prefix nor a case's `line` may contain the word "clean", or a
    // correct report would fail here.
    EXPECT_EQ(out.find("clean"), std::string::npos) << c.id << ": " << out;
  }
}

}  // namespace
