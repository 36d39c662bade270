// Programs started for the player (a URL opener) are reaped when they end: no zombie per call.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/app.h"

namespace {

// Children of this process that have ended but were never waited for, by program name.
int zombiesNamed(const std::string& name) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    const auto open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 >= stat.size()) continue;
    const std::string comm = stat.substr(open + 1, close - open - 1);
    const char state = stat[close + 2];
    const long parent = std::stol(stat.substr(close + 4));
    if (comm == name && state == 'Z' && parent == ::getpid()) ++count;
  }
  return count;
}

TEST(SpawnDetached, EveryStartedProgramIsReapedWhenItEnds) {
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(engine::spawnDetached("true", "https://example.test/" + std::to_string(i)));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (zombiesNamed("true") > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Give a program that has just ended the time to become a zombie, then look again.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(zombiesNamed("true"), 0);
  EXPECT_FALSE(engine::spawnDetached("no-such-program-anywhere", "x"));
}

}  // namespace
