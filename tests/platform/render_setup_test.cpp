// The settings the binary makes for its own start, before any thread runs:
// they give way to the user's own, and programs the game starts (a browser
// for a link) see the user's environment, not them.
#include "platform/sdl/render_setup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/app.h"

namespace {

// Sets or clears one variable for the length of a test, then puts it back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string valueOf(const char* entry) { return std::strchr(entry, '=') + 1; }

struct StartSetting {
  const char* name;
  void (*apply)();
  const char* ours;  // the entry the binary sets when the user set nothing
};

class StartSettings : public ::testing::TestWithParam<StartSetting> {};

TEST_P(StartSettings, SetOnlyWhenTheUserSetNothingAndKeptFromChildren) {
  const StartSetting& s = GetParam();
  {
    EnvVar clear(s.name, nullptr);
    s.apply();
    EXPECT_EQ(std::getenv(s.name), valueOf(s.ours));
    const std::vector<char*> child = platform::childEnvironment();
    ASSERT_EQ(child.back(), nullptr);
    for (std::size_t i = 0; i + 1 < child.size(); ++i) EXPECT_STRNE(child[i], s.ours);
  }
  {
    EnvVar mine(s.name, "/home/player/own-setting");
    s.apply();
    EXPECT_STREQ(std::getenv(s.name), "/home/player/own-setting");
    const std::string entry = std::string(s.name) + "=/home/player/own-setting";
    const std::vector<char*> child = platform::childEnvironment();
    bool passed = false;
    for (std::size_t i = 0; i + 1 < child.size(); ++i) passed |= entry == child[i];
    EXPECT_TRUE(passed) << "the user's own " << s.name << " reaches the programs the game starts";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Render, StartSettings,
    ::testing::Values(StartSetting{"XCOMPOSEFILE", platform::skipComposeTable, platform::kNoComposeTable},
                      StartSetting{"DBUS_SESSION_BUS_ADDRESS", platform::skipSessionBusAutolaunch,
                                   platform::kNoSessionBus}),
    [](const auto& p) { return std::string(p.param.name[0] == 'X' ? "ComposeTable" : "SessionBus"); });

// A started program really gets the environment it is given.
TEST(ChildEnvironment, AStartedProgramSeesTheUserEnvironment) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sb-env-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path script = dir / "dump.sh", out = dir / "env.txt";
  std::ofstream(script) << "env > '" << out.string() << "'\n";
  EnvVar compose("XCOMPOSEFILE", nullptr);
  EnvVar marker("SB_ENV_MARKER", "kept");
  platform::skipComposeTable();
  std::atomic<int> status{-1};
  const std::vector<char*> env = platform::childEnvironment();
  ASSERT_TRUE(engine::spawnDetached(
      "sh", script.string(), [&status](int s) { status = s; }, env.data()));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (status < 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(status, 0);
  std::stringstream seen;
  seen << std::ifstream(out).rdbuf();
  EXPECT_NE(seen.str().find("SB_ENV_MARKER=kept"), std::string::npos);
  EXPECT_EQ(seen.str().find("XCOMPOSEFILE="), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
