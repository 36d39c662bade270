// [E2E][Screenshot] The real binary in a real (virtual) window: frames are
// drawn, written as PNG, not blank, and change as the game moves on. Runs
// under xvfb-run; skipped where it is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "common/child_process.h"
#include "common/driver_process.h"
#include "common/temp_folder.h"
#include "platform/png_reader.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing_support::ChildProcess;
using testing_support::Stream;

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// The child's environment. Under the sanitizers its leak check is off: the
// system's display libraries (D-Bus, the X input method) keep allocations
// until exit; our own code is leak-checked by the in-process and headless tests.
std::vector<std::string> childEnvironment(bool systemAudio = false) {
  std::vector<std::string> out;
  std::string asan = "ASAN_OPTIONS=detect_leaks=0";
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("ASAN_OPTIONS=", 0) == 0) {
      asan = v + ":detect_leaks=0";
      continue;
    }
    out.push_back(v);
  }
  out.push_back(asan);
  if (!systemAudio) out.push_back("SDL_AUDIODRIVER=dummy");
  return out;
}

std::vector<std::string> underXvfb(std::vector<std::string> args) {
  args.insert(args.begin(), {"xvfb-run", "-a", SMASHBELT_BIN});
  return args;
}

std::string readText(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `xvfb-run -a smashbelt ARGS` to its end; returns the exit status.
int runWindowed(const std::vector<std::string>& args, const fs::path& errFile, bool systemAudio = false) {
  ChildProcess game(
      {underXvfb(args), childEnvironment(systemAudio), Stream::null(), Stream::null(), Stream::file(errFile)});
  return testing_support::exitCode(game.wait());
}

// The driver in a window, over pipes.
class WindowedDriver {
 public:
  explicit WindowedDriver(const fs::path& folder)
      : game_({underXvfb({"--driver", "--window", "--prefs", (folder / "prefs.db").string()}), childEnvironment(),
               Stream::pipe(), Stream::pipe(), Stream::file(folder / "stderr.txt")}) {}
  Json send(const Json& request) { return testing_support::parseReply(game_.exchange(request.dump())); }

 private:
  ChildProcess game_;
};

struct Look {
  std::size_t colours = 0;  // distinct colours (coarsely binned)
  double brightness = 0;
};

Look look(const platform::PixelImage& im) {
  std::set<int> bins;
  double sum = 0;
  for (int y = 0; y < im.height; y += 3)
    for (int x = 0; x < im.width; x += 3) {
      const std::uint8_t* p = im.at(x, y);
      bins.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
      sum += p[0] + p[1] + p[2];
    }
  return {bins.size(), sum / (static_cast<double>(im.width * im.height) / 9.0)};
}

// Share of sampled pixels that differ clearly between two frames of one size.
double changed(const platform::PixelImage& a, const platform::PixelImage& b) {
  if (a.width != b.width || a.height != b.height) return 1;
  int diff = 0, n = 0;
  for (int y = 0; y < a.height; y += 2)
    for (int x = 0; x < a.width; x += 2, ++n) {
      const std::uint8_t *p = a.at(x, y), *q = b.at(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) ++diff;
    }
  return static_cast<double>(diff) / n;
}

platform::PixelImage readShot(const fs::path& file) {
  platform::PixelImage im;
  std::string error;
  EXPECT_TRUE(testing_support::readPngFile(file.string(), im, error)) << file << ": " << error;
  return im;
}

TEST(Screenshot, TheCommandLineWritesTheFrameAsAPortraitPng) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const testing_support::TempFolder dir("sb-shot");
  const fs::path shot = dir / "boot.png";
  const int status = runWindowed({"--prefs", (dir / "p.db").string(), "--screenshot", shot.string(), "--frames", "30"},
                                 dir / "err.txt");
  ASSERT_EQ(status, 0) << readText(dir / "err.txt");
  const platform::PixelImage im = readShot(shot);
  EXPECT_EQ(im.width * 16, im.height * 9);  // the 9:16 picture, bars cut away
  const Look l = look(im);
  EXPECT_GT(l.colours, 8u) << "the frame looks blank";
}

// With the system's own sound (a card, a sound server, or neither, as on a
// build machine) nothing but the game's lines reaches stderr: the sound
// library's complaints about a missing card are kept to the game's one line.
TEST(Screenshot, TheSoundSystemAddsNoLinesOfItsOwn) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const testing_support::TempFolder dir("sb-shot");
  const int status = runWindowed({"--prefs", (dir / "p.db").string(), "--frames", "30"}, dir / "err.txt", true);
  ASSERT_EQ(status, 0) << readText(dir / "err.txt");
  std::ifstream err(dir / "err.txt");
  int audioLines = 0;
  for (std::string line; std::getline(err, line);) {
    EXPECT_NE(line.rfind("ALSA lib", 0), 0u) << line;
    audioLines += line.find("audio") != std::string::npos;
  }
  EXPECT_LE(audioLines, 1);
}

TEST(Screenshot, ThePlaySceneIdleAndMidLevelAreDrawnAndDiffer) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const testing_support::TempFolder dir("sb-shot");
  WindowedDriver d(dir.path());
  // Boot and loading lead to the play scene (build index 2); fall back to
  // whatever scene is up if the content has not got that far.
  Json r = d.send({{"op", "step"}, {"frames", 1}});
  ASSERT_TRUE(r.is_object() && r["ok"] == true) << r.dump();
  for (int i = 0; i < 40 && r["sceneIndex"] != 2; ++i) r = d.send({{"op", "step"}, {"seconds", 0.5}});
  d.send({{"op", "step"}, {"seconds", 1.0}});
  const fs::path idle = dir / "idle.png", mid = dir / "mid.png";
  r = d.send({{"op", "screenshot"}, {"file", idle.string()}});
  ASSERT_EQ(r["ok"], true) << r.dump();

  // Start the level the way the Start button does, then play a little holding the pointer.
  d.send({{"op", "call"}, {"component", "UIManager"}, {"method", "StartGame"}});
  d.send({{"op", "step"}, {"seconds", 2.0}});
  d.send({{"op", "pointer"}, {"held", true}});
  d.send({{"op", "step"}, {"seconds", 1.5}});
  d.send({{"op", "pointer"}, {"held", false}});
  d.send({{"op", "step"}, {"seconds", 0.5}});
  r = d.send({{"op", "screenshot"}, {"file", mid.string()}});
  ASSERT_EQ(r["ok"], true) << r.dump();
  d.send({{"op", "quit"}});

  const platform::PixelImage a = readShot(idle), b = readShot(mid);
  EXPECT_GT(look(a).colours, 8u) << "idle frame looks blank";
  EXPECT_GT(look(b).colours, 8u) << "mid-level frame looks blank";
  EXPECT_GT(changed(a, b), 0.01) << "the two frames are the same picture";
}

// Share of sampled pixels that differ clearly, in the band of rows from
// `top` to `bottom` (fractions of the height).
double changedIn(const platform::PixelImage& a, const platform::PixelImage& b, double top, double bottom) {
  if (a.width != b.width || a.height != b.height) return 1;
  int diff = 0, n = 0;
  for (int y = static_cast<int>(top * a.height); y < static_cast<int>(bottom * a.height); y += 2)
    for (int x = 0; x < a.width; x += 2, ++n) {
      const std::uint8_t *p = a.at(x, y), *q = b.at(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) ++diff;
    }
  return n ? static_cast<double>(diff) / n : 0;
}

// The "Bolo" reload opens the shop while a claimable mission opens the
// missions page: the missions page must cover the shop, whose bottom panel
// (name, price, buttons) otherwise shows through it.
TEST(Screenshot, TheMissionsPageIsDrawnOverTheShop) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const testing_support::TempFolder dir("sb-shot");
  WindowedDriver d(dir.path());
  for (const auto& [key, value] : {std::pair<const char*, int>{"Terms", 1}, {"Bolo", 1}, {"CurrentLevel", 5}})
    d.send({{"op", "setpref"}, {"key", key}, {"int", value}});
  Json r = d.send({{"op", "step"}, {"frames", 1}});
  ASSERT_TRUE(r.is_object() && r["ok"] == true) << r.dump();
  for (int i = 0; i < 40 && r["sceneIndex"] != 2; ++i) r = d.send({{"op", "step"}, {"seconds", 0.5}});
  d.send({{"op", "step"}, {"seconds", 1.0}});
  ASSERT_EQ(d.send({{"op", "find"}, {"path", "ShopCanvas/pageShop"}})["activeInScene"], true);
  ASSERT_EQ(d.send({{"op", "find"}, {"path", "MissionsCanvas/PageMissions"}})["activeInScene"], true);
  const fs::path both = dir / "both.png", shopOnly = dir / "shop.png";
  ASSERT_EQ(d.send({{"op", "screenshot"}, {"file", both.string()}})["ok"], true);
  ASSERT_EQ(d.send({{"op", "click"}, {"path", "MissionsCanvas/PageMissions/CloseM"}})["ok"], true);
  d.send({{"op", "step"}, {"seconds", 0.5}});
  ASSERT_EQ(d.send({{"op", "screenshot"}, {"file", shopOnly.string()}})["ok"], true);
  d.send({{"op", "quit"}});

  const platform::PixelImage a = readShot(both), b = readShot(shopOnly);
  // The lower part of the frame holds the shop's panel; with the missions
  // page on top it looks quite different from the shop alone.
  EXPECT_GT(changedIn(a, b, 0.6, 0.95), 0.3) << "the shop's panel shows over the missions page";
}

TEST(Screenshot, HeadlessDriverRunsRefuseScreenshots) {
  const testing_support::TempFolder dir("sb-shot");
  std::string cmd = std::string("printf '%s\\n' '{\"op\":\"screenshot\",\"file\":\"") + (dir / "x.png").string() +
                    "\"}' '{\"op\":\"screenshot\"}' | '" + SMASHBELT_BIN + "' --driver --prefs '" +
                    (dir / "p.db").string() + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::vector<Json> replies;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) replies.push_back(Json::parse(buf));
  pclose(p);
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0]["ok"], false);
  EXPECT_NE(replies[0]["error"].get<std::string>().find("window"), std::string::npos) << replies[0].dump();
  EXPECT_EQ(replies[1]["ok"], false);
  EXPECT_NE(replies[1]["error"].get<std::string>().find("\"file\""), std::string::npos) << replies[1].dump();
  EXPECT_FALSE(fs::exists(dir / "x.png"));
}

}  // namespace
