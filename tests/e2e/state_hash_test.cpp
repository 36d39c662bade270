// [E2E][Determinism] A seeded autoplay run of several levels hashes what the
// player sees each second of game time; the hash is kept in
// tests/data/determinism.hash, so a build or a change that plays the game
// differently is seen here and has to be accepted on purpose.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "common/driver_process.h"
#include "common/temp_folder.h"

namespace {

using testing_support::runBinary;

const std::string kRecordedFile = std::string(SMASHBELT_TEST_DATA) + "/determinism.hash";

// The recorded run; `extra` adds options after it.
testing_support::RunResult hashedRun(unsigned seed, std::vector<std::string> extra = {}) {
  const std::string content = std::string(SMASHBELT_SOURCE_DIR) + "/content";
  std::vector<std::string> args = {"--headless", "--autoplay", "--levels", "8", "--seed", std::to_string(seed)};
  args.insert(args.end(), {"--state-hash", "--content", content});
  args.insert(args.end(), extra.begin(), extra.end());
  return runBinary(args);
}

struct Hashed {
  std::string hash;
  long seconds = -1;
};

Hashed hashOf(const std::string& err) {
  std::smatch m;
  if (!std::regex_search(err, m, std::regex(R"(smashbelt: state hash ([0-9a-f]{16}) over (\d+) seconds)"))) return {};
  return {m[1], std::stol(m[2])};
}

// The file's one line that is not a comment.
std::string recordedHash() {
  std::ifstream in(kRecordedFile);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') return line;
  return "";
}

std::vector<std::string> linesOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(StateHash, TheSeededRunMatchesTheRecordedHash) {
  const auto run = hashedRun(7);
  ASSERT_EQ(run.status, 0) << run.err;
  const Hashed got = hashOf(run.err);
  ASSERT_FALSE(got.hash.empty()) << run.err;
  EXPECT_GT(got.seconds, 240) << "eight levels take minutes of game time";
  const std::string recorded = recordedHash();
  ASSERT_FALSE(recorded.empty()) << kRecordedFile << " holds no hash";
  EXPECT_EQ(got.hash, recorded)
      << "The seeded autoplay run now plays differently: its state hash is " << got.hash << ", " << kRecordedFile
      << " keeps " << recorded << ".\nIf the change of behaviour is meant, write " << got.hash
      << " into that file. If it is not, compare --state-lines FILE of this build and of the last good one "
         "(docs/replay.md, \"The recorded state hash\"): the first line that differs is the second it parted.";
}

// The lines are the course that was hashed: one per second, in order, each
// naming what the player sees; the same seed repeats them, another does not.
TEST(StateHash, TheLinesAreOnePerSecondAndFollowTheSeed) {
  const testing_support::TempFolder folder("smashbelt-state-hash");
  const auto first = hashedRun(7, {"--state-lines", (folder / "a.txt").string()});
  const auto again = hashedRun(7, {"--state-lines", (folder / "b.txt").string()});
  const auto other = hashedRun(8);
  ASSERT_EQ(first.status, 0) << first.err;
  const Hashed a = hashOf(first.err), b = hashOf(again.err), c = hashOf(other.err);
  ASSERT_FALSE(a.hash.empty()) << first.err;
  EXPECT_EQ(a.hash, b.hash) << "the same seed played differently";
  EXPECT_NE(a.hash, c.hash) << "another seed gave the same course";

  const std::vector<std::string> lines = linesOf(folder / "a.txt");
  ASSERT_EQ(static_cast<long>(lines.size()), a.seconds);
  EXPECT_EQ(lines, linesOf(folder / "b.txt"));
  const std::regex shape(
      R"(t=(\d+) scene=\S+ level=-?\d+ coins=-?\d+ spawns=\d+ smashes=\d+ hits=\d+( [SCOZ?]-?\d+,-?\d+,-?\d+)*)");
  bool sawItems = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, shape)) << lines[i];
    EXPECT_EQ(std::stoul(m[1]), i + 1) << lines[i];
    sawItems = sawItems || m[2].matched;
  }
  EXPECT_TRUE(sawItems) << "no second showed an item on the belt";
  EXPECT_NE(lines.back().find("level=8"), std::string::npos) << lines.back();
}

TEST(StateHash, AnUnwritableLinesFileFailsTheRun) {
  const auto run = hashedRun(7, {"--state-lines", "/nonexistent-folder/lines.txt"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("cannot write the state lines to /nonexistent-folder/lines.txt"), std::string::npos)
      << run.err;
}

// Runs whose frames do not repeat are refused before they start.
TEST(StateHash, ADriverOrWindowedRunIsRefused) {
  const std::vector<std::vector<std::string>> refused = {
      {"--driver", "--state-hash"},
      {"--state-hash", "--frames", "10"},  // not headless
      {"--state-lines", "lines.txt", "--frames", "10"},
  };
  for (const auto& args : refused) {
    const auto r = runBinary(args);
    EXPECT_EQ(r.status, 2) << args[0] << " " << args[1] << ": " << r.err;
    EXPECT_NE(r.err.find("--state-hash hashes a headless run"), std::string::npos) << r.err;
  }
}

}  // namespace
