// What the binary prints on the terminal: warnings and errors always, the
// game's own debug lines (mission counts, spawn counts) only with --verbose,
// while the driver's log keeps every line either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "common/driver_process.h"
#include "common/temp_folder.h"

namespace {

using testing_support::runBinary;

// A mission tracker's progress line, as "0 3": two counts and nothing else.
const std::regex kCountLine(R"((^|\n)\d+ \d+(\n|$))");

std::string freshStore(const std::string& name) {
  static const testing_support::TempFolder dir("smashbelt-terminal");
  std::filesystem::remove(dir / name);
  return (dir / name).string();
}

TEST(TerminalTest, DebugLinesStayOffStderrUnlessVerbose) {
  const std::string content = std::string(SMASHBELT_SOURCE_DIR) + "/content";
  const auto quiet = runBinary({"--headless", "--frames", "600", "--content", content, "--prefs", freshStore("q.db")});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_FALSE(std::regex_search(quiet.err, kCountLine)) << quiet.err;
  EXPECT_EQ(quiet.err.find("ads: started"), std::string::npos) << quiet.err;

  const auto loud =
      runBinary({"--headless", "--frames", "600", "--verbose", "--content", content, "--prefs", freshStore("v.db")});
  ASSERT_EQ(loud.status, 0) << loud.err;
  EXPECT_TRUE(std::regex_search(loud.err, kCountLine)) << loud.err;
}

TEST(TerminalTest, TheDriversLogKeepsTheDebugLinesAndWarningsReachStderr) {
  testing_support::DriverProcess d;
  d.send({{"op", "setpref"}, {"key", "Terms"}, {"int", 1}});
  d.stepSeconds(8);
  const auto lines = d.send({{"op", "log"}})["lines"];
  std::string all;
  for (const auto& l : lines) all += l.get<std::string>() + "\n";
  EXPECT_TRUE(std::regex_search(all, kCountLine)) << all;
  // A warning is not a debug line: it reaches the terminal as well.
  d.send({{"op", "call"},
          {"path", "UIManager"},
          {"component", "UIManager"},
          {"method", "SetSelected"},
          {"args", {"NoSuchButton"}}});
  EXPECT_EQ(d.finish(), 0);
  EXPECT_FALSE(std::regex_search(d.stderrText(), kCountLine)) << d.stderrText();
  EXPECT_NE(d.stderrText().find("no object named \"NoSuchButton\""), std::string::npos) << d.stderrText();
}

}  // namespace
