// The balance report through the binary: a small run writes one CSV row per
// level, model and seed in that order, the summary names each level and
// model, and the same seeds give the same CSV byte for byte whatever the
// number of workers; a level range outside the list is refused.
// [Gameplay][Balance]
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/driver_process.h"
#include "common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the binary's balance report into a temporary folder and checks its CSV, its printed summary
// and its exit status. balance() fixes the model to typical and the seeds to three, leaving the
// file name, worker count and level range to the test. The first run is checked cell by cell and
// then serves as the reference that later runs must equal.
class BalanceTest : public ::testing::Test {
 protected:
  testing_support::RunResult balance(const std::string& csv, const std::string& workers,
                                     const std::string& levels = "1-2") {
    return testing_support::runBinary(
        {"--balance", "--balance-levels", levels, "--balance-seeds", "3", "--balance-models", "typical", "--workers",
         workers, "--balance-csv", (dir / csv).string(), "--content", std::string(SMASHBELT_SOURCE_DIR) + "/content"});
  }
  std::string read(const std::string& csv) {
    // Binary mode keeps line endings as written, so comparing the strings compares the files byte
    // for byte.
    std::ifstream in(dir / csv, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  testing_support::TempFolder dir{"smashbelt-balance"};
};

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  for (std::string c; std::getline(in, c, ',');) cells.push_back(c);
  // getline yields no cell after a final comma, so "a,b," would give two cells; this adds the
  // empty third one. An empty cell in the middle, such as a win's cause, comes through by itself.
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

TEST_F(BalanceTest, ASmallRunWritesOneRowPerLevelAndSeedAndRepeatsExactly) {
  const auto one = balance("one.csv", "1");
  ASSERT_EQ(one.status, 0) << one.err;
  const std::string csv = read("one.csv");
  std::istringstream lines(csv);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "level,model,seed,outcome,cause,seconds,score,coins,smashes,stuns,continue_used");
  int rows = 0;
  for (; std::getline(lines, line); ++rows) {
    SCOPED_TRACE(line);
    const auto c = split(line);
    ASSERT_EQ(c.size(), 11u);
    // Rows run through three seeds before the level changes: row 4, counted from 0, is level 1 + 4
    // / 3 = 2 with seed 1 + 4 % 3 = 2.
    EXPECT_EQ(c[0], std::to_string(1 + rows / 3)) << "levels in order";
    EXPECT_EQ(c[1], "typical");
    EXPECT_EQ(c[2], std::to_string(1 + rows % 3)) << "seeds in order";
    ASSERT_TRUE(c[3] == "won" || c[3] == "lost");
    EXPECT_EQ(c[4].empty(), c[3] == "won") << "a loss says why, a win has no cause";
    const double seconds = std::stod(c[5]);
    EXPECT_GT(seconds, 10);
    EXPECT_LT(seconds, 120);
    if (c[3] == "won") {
      EXPECT_GT(std::stol(c[7]), 0) << "a won level pays its coins";
    }
    EXPECT_EQ(c[10], "0");
  }
  // Two levels times one model times three seeds.
  EXPECT_EQ(rows, 6);
  EXPECT_NE(one.out.find("    1  typical     3"), std::string::npos) << one.out;
  EXPECT_NE(one.out.find("    2  typical     3"), std::string::npos) << one.out;

  const auto again = balance("again.csv", "1");
  const auto three = balance("three.csv", "3");
  ASSERT_EQ(again.status, 0) << again.err;
  ASSERT_EQ(three.status, 0) << three.err;
  EXPECT_EQ(read("again.csv"), csv);
  EXPECT_EQ(read("three.csv"), csv) << "the number of workers changes nothing";
  EXPECT_EQ(three.out, one.out);
}

TEST_F(BalanceTest, ALevelRangeOutsideTheListIsRefused) {
  // Below the first level, reversed, past the end of the list, and not a number.
  for (const std::string range : {"0-2", "3-1", "1-9999", "x"}) {
    const auto r = balance("bad.csv", "1", range);
    EXPECT_EQ(r.status, 2) << range;
    EXPECT_NE(r.err.find("--balance-levels"), std::string::npos) << r.err;
    // A refused range must leave no CSV behind, not even an empty one.
    EXPECT_FALSE(fs::exists(dir / "bad.csv"));
  }
}

}  // namespace
