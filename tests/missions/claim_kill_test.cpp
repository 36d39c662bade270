// A child process completes and claims level missions against a store file,
// acknowledging each finished cycle; the parent kills it with SIGKILL at a
// random moment. Whatever the moment, the store must hold coins for exactly
// the records paid so far, and a waiting claim must be paid once on restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "common/kill_harness.h"
#include "common/temp_folder.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "missions/Missions.h"
#include "platform/headless/headless_backend.h"
#include "state/GameManager.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kSeed = 20250101;
constexpr int kIterations = 60;
constexpr int kRecords = 600;  // the child never gets this far

int paidFor(int records) { return records * (records + 1) / 2; }  // record k pays k + 1

// The level tracker alone, on a store file; record k asks for level k + 1 and pays k + 1.
struct Rig {
  engine::Engine engine;
  std::vector<std::string> reports;

  explicit Rig(const fs::path& file) {
    engine.log().setEcho(false);
    engine.setBackend(std::make_unique<platform::HeadlessBackend>(1.f / 60.f));
    engine.setPrefs(engine::Prefs::open(file, [this](const std::string& line) { reports.push_back(line); }));
    std::string records;
    for (int k = 0; k < kRecords; ++k)
      records += std::string(k ? "," : "") + R"({"MissionToShow":"m)" + std::to_string(k) + R"(","Price":)" +
                 std::to_string(k + 1) + R"(,"missionGoal":{"missionType":"Clevels","RequiredAmount":)" +
                 std::to_string(k + 1) + "}}";
    engine.content().addScene({"play", "scenes/play.json", nlohmann::json::parse(R"({"objects":[
      {"id":"Level","components":[{"type":"Missions","_missions_1":[)" + records + R"(],"Claimbutton":"claim"}],
       "children":[{"id":"claim","active":false}]}]})")});
    engine.content().setBuildList({"play"});
    std::string error;
    if (!engine.content().buildTemplates(engine.world(), error) || !engine.content().validateAll(engine.world(), error))
      ADD_FAILURE() << error;
    engine.loadSceneNow(0);
    engine.runFrame(1.f / 60.f);
  }

  Missions& tracker() {
    Missions* found = nullptr;
    engine.world().forEachObject([&](engine::SceneObject& o) {
      if (!found) found = o.getComponent<Missions>();
      return found == nullptr;
    });
    return *found;
  }
};

[[noreturn]] void runClaimer(const fs::path& file, int ackFd) {
  Rig rig(file);
  Missions& tracker = rig.tracker();
  for (int cycle = 0; cycle < kRecords; ++cycle) {
    GameManager::CurrentLevel(cycle + 1);
    tracker.CheckIfDone();  // completion: the next index and the waiting claim
    tracker.Oncomplete();   // the claim: the coins and the cleared claim
    if (write(ackFd, &cycle, sizeof cycle) != static_cast<ssize_t>(sizeof cycle)) _exit(3);
  }
  _exit(0);
}

TEST(MissionClaimKillTest, AKillNeverLosesNorDoublesAReward) {
  const testing_support::TempFolder dir("smashbelt-claim-kill");
  std::mt19937 random(kSeed);
  for (int iteration = 0; iteration < kIterations; ++iteration) {
    const int acksBeforeDelay = std::uniform_int_distribution(0, 60)(random);
    const int delayMicros = std::uniform_int_distribution(0, 400)(random);
    SCOPED_TRACE("seed " + std::to_string(kSeed) + ", iteration " + std::to_string(iteration) + ": kill " +
                 std::to_string(delayMicros) + " us after ack " + std::to_string(acksBeforeDelay));
    const fs::path file = dir / std::to_string(iteration) / "prefs.db";

    const testing_support::KillOutcome run =
        testing_support::killMidway([&](int ackFd) { runClaimer(file, ackFd); }, acksBeforeDelay, delayMicros);
    const int acks = static_cast<int>(run.acks.size());
    ASSERT_TRUE(run.killed) << "claimer ended by itself, status " << run.status;

    {
      // What the store holds: `index` completed records, the last one possibly still waiting.
      auto prefs = engine::Prefs::open(file, [](const std::string& line) { ADD_FAILURE() << line; });
      const int index = prefs->getInt("CurrentMission", 0);
      const int waiting = prefs->getInt("MissionClaim", 0);
      const int coins = prefs->getInt("Coins", 0);
      ASSERT_TRUE(waiting == 0 || waiting == 1) << waiting;
      EXPECT_GE(index, acks);
      EXPECT_LE(index, acks + 1);
      EXPECT_EQ(coins, paidFor(index - waiting)) << index << " completed, claim waiting: " << waiting;
    }
    {
      // A restart offers a waiting claim and pays it once.
      Rig restart(file);
      const int index = GameManager::CurrentMission();
      Missions& tracker = restart.tracker();
      EXPECT_EQ(tracker.isClaimWaiting(), restart.engine.prefs().getInt("MissionClaim", 0) == 1);
      tracker.Oncomplete();
      tracker.Oncomplete();
      EXPECT_EQ(GameManager::TotalCoins(), paidFor(index));
      EXPECT_FALSE(tracker.isClaimWaiting());
      EXPECT_TRUE(restart.reports.empty()) << restart.reports.front();
    }
    if (HasFailure()) break;  // one broken iteration tells the story; the seed replays it
  }
}

}  // namespace
