// [Layout] The engine facade uses neither SDL nor anything outside src/engine/:
// the guard script in tools/ must pass on the tree, and must catch a breach.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

int runGuard(const fs::path& root, std::string& output) {
  const std::string cmd = "bash '" + (fs::path(SMASHBELT_SOURCE_DIR) / "tools/check_engine_isolation.sh").string() + "' '" +
                          root.string() + "' 2>&1";
  output.clear();
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) output += buf;
  const int status = pclose(p);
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
    const fs::path root = fs::temp_directory_path() / ("sb-isolation-" + std::to_string(::getpid()));
    fs::create_directories(root / "src/engine");
    std::ofstream(root / "src/engine/clean.h") << "#pragma once\n#include \"engine/math.h\"\n";
    std::ofstream(root / "src/engine/bad.cpp") << c.line << "\n";
    std::string out;
    EXPECT_EQ(runGuard(root, out), 1) << c.id << ": " << out;
    EXPECT_NE(out.find("bad.cpp"), std::string::npos) << c.id << ": " << out;
    fs::remove_all(root);
  }
}

}  // namespace
