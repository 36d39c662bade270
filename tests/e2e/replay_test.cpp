// [E2E][Replay] Record and replay through the real binary: recorded autoplay,
// monkey and fixed-frame runs play back to the same state hash, every time; a
// changed recording is caught with both hashes named; a broken invariant in a
// monkey run writes the recording that reproduces it; damaged recordings and
// option clashes are refused with one message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/driver_process.h"
#include "common/temp_folder.h"

namespace {

using testing_support::runBinary;
namespace fs = std::filesystem;

// Each test gets its own temporary folder through the fixture, so recordings with the same file
// name in different tests cannot meet.
class Replay : public ::testing::Test {
 protected:
  std::string file(const std::string& name) const { return (folder_ / name).string(); }

  static std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  // Ends each line with a newline. An empty list produces an empty file, which the
  // damaged-recording test uses as its first case.
  static void write(const std::string& path, const std::vector<std::string>& ls) {
    std::ofstream out(path);
    for (const std::string& l : ls) out << l << '\n';
  }
  static std::string endHash(const std::string& path) {
    // The hash sits on the last line of a recording. The file must exist and hold at least one
    // line, since back() on an empty list is undefined; a last line without a hash gives an empty
    // string.
    return nlohmann::json::parse(lines(path).back()).value("hash", "");
  }

  testing_support::TempFolder folder_{"smashbelt-replay"};
};

TEST_F(Replay, RecordedRunsReplayToTheirStateHashEveryTime) {
  const std::vector<std::vector<std::string>> runs = {
      {"--headless", "--autoplay", "--levels", "2", "--seed", "7"},
      {"--headless", "--monkey", "--seed", "3", "--events", "1500"},
      // The overrides and frame time are recorded and taken back.
      {"--headless", "--frames", "400", "--dt", "0.02", "--set", "LevelManager/LevelManager.Levels[*].ObjectSpeed=4"},
      {"--headless"},  // the headless demo's minute
  };
  // Taken by value because the recording option is appended to it. That also makes args[1] in the
  // messages valid for the run that has a single option.
  for (std::vector<std::string> args : runs) {
    const std::string rec = file("run.replay");
    args.insert(args.end(), {"--record", rec});
    const auto recorded = runBinary(args);
    ASSERT_EQ(recorded.status, 0) << args[1] << ": " << recorded.err;
    const std::string hash = endHash(rec);
    ASSERT_EQ(hash.size(), 16u) << args[1];
    // The second pass would show a replay that altered its own recording or whose result varies
    // from run to run.
    for (int pass = 0; pass < 2; ++pass) {
      const auto replayed = runBinary({"--replay", rec});
      EXPECT_EQ(replayed.status, 0) << args[1] << ": " << replayed.err;
      EXPECT_NE(replayed.err.find("state hash " + hash + " as recorded"), std::string::npos) << replayed.err;
    }
  }
}

TEST_F(Replay, AChangedRecordingIsCaughtWithBothHashes) {
  const std::string rec = file("autoplay.replay");
  ASSERT_EQ(runBinary({"--headless", "--autoplay", "--seed", "2", "--record", rec}).status, 0);
  std::vector<std::string> ls = lines(rec);
  const std::string hash = endHash(rec);

  // The same input with another end hash: the replayed hash is the true one.
  std::vector<std::string> wrongHash = ls;
  // The frame of the real end line is kept, so the hash is the one difference and the replay
  // covers the full length of the run.
  wrongHash.back() =
      nlohmann::json{{"frame", nlohmann::json::parse(ls.back())["frame"]}, {"op", "end"}, {"hash", "0123456789abcdef"}}
          .dump();
  write(file("hash.replay"), wrongHash);
  auto r = runBinary({"--replay", file("hash.replay")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("recorded hash 0123456789abcdef"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("replayed hash " + hash), std::string::npos) << r.err;

  // One press left out (the menu's Start): the run ends elsewhere.
  std::vector<std::string> noStart;
  for (const std::string& l : ls)
    if (l.find("Menu/Start") == std::string::npos) noStart.push_back(l);
  // Makes sure that a press really was removed; otherwise the replay would match and the check
  // below would fail for the wrong reason.
  ASSERT_LT(noStart.size(), ls.size());
  write(file("start.replay"), noStart);
  r = runBinary({"--replay", file("start.replay")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the state differs at the end"), std::string::npos) << r.err;
}

TEST_F(Replay, ABrokenInvariantWritesTheRecordingThatReproducesIt) {
  // Pages authored to be one and the same, so that play breaks an invariant.
  struct Case {
    const char* override;
    const char* broken;
  };
  // Each override points one page field at an object that also serves as another page, so showing
  // one page shows the other and the monkey run trips the matching check.
  const std::vector<Case> cases = {
      {"UIManager/UIManager.LevelFailPage=\"LevelCompletePage\"", "the completion and game-over pages show together"},
      {"UIManager/UIManager.PreLevelFail=\"LevelCompletePage\"",
       "the continue offer opened in a run that had shown the completion page"},
      {"UIManager/UIManager.CharacterPopup=\"PuzzleGame\"", "level end pages open at once"},
  };
  for (const Case& c : cases) {
    const std::string rec = file("broken.replay");
    const auto run =
        runBinary({"--headless", "--monkey", "--seed", "1", "--events", "3000", "--set", c.override, "--record", rec});
    EXPECT_EQ(run.status, 1) << c.override << ": " << run.err;
    EXPECT_NE(run.err.find(c.broken), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("smashbelt --replay " + rec), std::string::npos) << run.err;
    ASSERT_TRUE(fs::exists(rec)) << c.override;
    // A run that stops early still closes its recording: the last line carries the broken mark as
    // well as the hash that endHash() reads below.
    EXPECT_NE(lines(rec).back().find("\"broken\""), std::string::npos);

    // No --set is passed here. The override has to come out of the recording, or the same breakage
    // would not occur again.
    const auto replayed = runBinary({"--replay", rec});
    EXPECT_EQ(replayed.status, 1) << c.override;
    EXPECT_NE(replayed.err.find(c.broken), std::string::npos) << replayed.err;
    EXPECT_NE(replayed.err.find("state hash " + endHash(rec) + " as recorded"), std::string::npos) << replayed.err;
    // Removed so that the existence check of the next case cannot be satisfied by this case's
    // file.
    fs::remove(rec);
  }
}

TEST_F(Replay, DamagedRecordingsAreRefusedNamingTheLine) {
  const std::string header =
      R"({"smashbelt":"replay","version":1,"mode":"frames","seed":1,"dt":0.0166,"clock":"638000000000000000","set":[]})";
  const std::string end = R"({"frame":10,"op":"end","hash":"0000000000000000"})";
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "empty"},
      {"not json", {"{\"smashbelt\":", end}, "line 1"},
      {"not a recording", {R"({"hello":1})", end}, "line 1: the first line is not a smashbelt recording"},
      {"another version",
       {R"({"smashbelt":"replay","version":9,"mode":"frames","seed":1,"dt":0.0166,"clock":"1"})", end},
       "this build reads version 1"},
      {"a number too large", {header, R"({"frame":1e400,"op":"back"})", end}, "line 2"},
      {"frames going back",
       {header, R"({"frame":5,"op":"back"})", R"({"frame":4,"op":"back"})", end},
       "line 3: the frames go back in time"},
      {"no end", {header, R"({"frame":5,"op":"back"})"}, "no \"end\" line"},
      {"after the end", {header, end, R"({"frame":11,"op":"back"})"}, "line 3: input after the \"end\" line"},
  };
  for (const Case& c : cases) {
    write(file("bad.replay"), c.lines);
    const auto r = runBinary({"--replay", file("bad.replay")});
    // Status 2 means refused before playing; status 1, as in the ghost case below, means that the
    // run started and then failed.
    EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find("bad.replay"), std::string::npos) << c.name << ": " << r.err;
  }
  // Well formed, but naming a control the run does not have.
  write(file("ghost.replay"), {header, R"({"frame":3,"op":"click","path":"No/Such/Button"})", end});
  const auto r = runBinary({"--replay", file("ghost.replay")});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("could not go on at frame 3"), std::string::npos) << r.err;
}

TEST_F(Replay, OptionsThatCannotBeHonouredAreRefused) {
  // Each entry either joins options that exclude each other or leaves out one that is required, as
  // --monkey does without --headless.
  const std::vector<std::vector<std::string>> clashes = {
      {"--replay", "x.replay", "--monkey", "--headless"},
      {"--replay", "x.replay", "--frames", "10"},
      {"--monkey", "--events", "10"},  // not headless
      {"--headless", "--monkey", "--autoplay"},
      {"--headless", "--monkey", "--prefs", "p.db"},
      {"--driver", "--record", "x.replay"},
  };
  for (const auto& args : clashes) {
    const auto r = runBinary(args);
    EXPECT_EQ(r.status, 2) << args[0] << " " << args[1] << ": " << r.err;
    // The prefix alone is checked, so the wording of the individual refusals can change without
    // touching this test.
    EXPECT_NE(r.err.find("smashbelt: "), std::string::npos) << r.err;
  }
}

}  // namespace
