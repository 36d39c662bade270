// The binary keeps the window backend in a module it loads only for a
// window: a headless run maps none of SDL's libraries (they are most of a
// headless run's resident memory). The window path through the module is
// exercised by the screenshot tests. [E2E]
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/driver_process.h"

namespace {

TEST(WindowModule, AHeadlessRunMapsNoWindowLibraries) {
  testing_support::DriverProcess game({"--headless"});
  ASSERT_TRUE(game.step(5)["ok"].get<bool>());
  std::ifstream maps("/proc/" + std::to_string(game.pid()) + "/maps");
  ASSERT_TRUE(maps) << "no maps of the running binary";
  bool sawEngineLibrary = false;
  for (std::string line; std::getline(maps, line);) {
    EXPECT_EQ(line.find("libSDL2"), std::string::npos) << line;
    EXPECT_EQ(line.find("smashbelt_window"), std::string::npos) << line;
    if (line.find("libsqlite3") != std::string::npos) sawEngineLibrary = true;
  }
  EXPECT_TRUE(sawEngineLibrary) << "the check reads the right process";
  EXPECT_EQ(game.finish(), 0);
}

}  // namespace
