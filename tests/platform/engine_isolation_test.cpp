// [Layout] The engine facade uses neither SDL nor anything outside src/engine/:
// the guard script in tools/ must pass on the tree, and must catch a breach.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the guard script on `root` through the shell and returns its exit code, with all it printed
// left in `output`. When the shell cannot be started, or a signal ended it, the result is -1,
// which matches neither code the tests expect.
int runGuard(const fs::path& root, std::string& output) {
  // The single quotes keep a path with spaces as one argument. popen in "r" mode hands over
  // standard output alone, so 2>&1 is needed for messages on the error stream to reach `output`.
  const std::string cmd = "bash '" + (fs::path(SMASHBELT_SOURCE_DIR) / "tools/check_engine_isolation.sh").string() + "' '" +
                          root.string() + "' 2>&1";
  output.clear();
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) output += buf;
  const int status = pclose(p);
  // pclose returns a wait status, not the exit code itself, so it has to be unpacked before
  // comparing it with 0 or 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(EngineIsolation, TheEngineUsesNoPlatformOrGameHeaders) {
  std::string out;
  EXPECT_EQ(runGuard(SMASHBELT_SOURCE_DIR, out), 0) << out;
}

TEST(EngineIsolation, TheGuardCatchesABreach) {
  struct Case {
    const char* id;
    const char* line;
  };
  const Case cases[] = {{"SDL header", "#include <SDL.h>"},
                        {"SDL call", "void f() { SDL_Delay(1); }"},
                        {"mixer call", "int v = Mix_Volume(-1, -1);"},
                        {"game header", "#include \"gameplay/BeltObject.h\""},
                        {"platform header", "#include \"platform/sdl/sdl_backend.h\""}};
  for (const Case& c : cases) {
    const testing_support::TempFolder root("sb-isolation");
    root.write("src/engine/clean.h", "#pragma once\n#include \"engine/math.h\"\n");
    root.write("src/engine/bad.cpp", std::string(c.line) + "\n");
    std::string out;
    // Exactly 1 is asked for, so a shell failure such as 127 (command not found) does not pass as
    // a caught breach.
    EXPECT_EQ(runGuard(root.path(), out), 1) << c.id << ": " << out;
    EXPECT_NE(out.find("bad.cpp"), std::string::npos) << c.id << ": " << out;
  }
}

}  // namespace
