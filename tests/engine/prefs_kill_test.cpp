// A child process writes to the store and acknowledges each write that returned; the parent
// kills it with SIGKILL at a random moment and checks that the file kept every acknowledged write.
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "common/kill_harness.h"
#include "common/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = Prefs::Write::Kind;

constexpr unsigned kSeed = 20240611;
constexpr int kIterations = 150;
constexpr int kMaxWrites = 100000;  // the child never gets this far; it only bounds a lost child

// Write number `seq`, the same in child and parent: singles of both kinds, and batches that add
// keys, delete one and turn another from int into string, so a torn batch would show.
std::vector<Prefs::Write> writesFor(int seq) {
  const std::string key = "k" + std::to_string(seq);
  switch (seq % 3) {
    case 0: return {{key, Kind::Int, seq * 7}};
    case 1: return {{key, Kind::String, 0, std::string(static_cast<size_t>(seq % 97), 's') + key}};
    default:
      return {{key + ".a", Kind::Int, -seq},
              {key + ".b", Kind::String, 0, "batch " + key},
              {"k" + std::to_string(seq - 1), Kind::Delete},
              {"k" + std::to_string(seq - 2), Kind::String, 0, "was int"}};
  }
}

struct State {
  std::map<std::string, int> ints;
  std::map<std::string, std::string> strings;
  bool operator==(const State&) const = default;
};

// What the store must hold after the first `count` writes.
State stateAfter(int count) {
  State state;
  for (int seq = 0; seq < count; ++seq) {
    for (const Prefs::Write& write : writesFor(seq)) {
      state.ints.erase(write.key);
      state.strings.erase(write.key);
      if (write.kind == Kind::Int) state.ints[write.key] = write.intValue;
      if (write.kind == Kind::String) state.strings[write.key] = write.stringValue;
    }
  }
  return state;
}

bool perform(Prefs& prefs, const std::vector<Prefs::Write>& writes) {
  if (writes.size() > 1) return prefs.apply(writes);
  const Prefs::Write& write = writes.front();
  return write.kind == Kind::Int ? prefs.setInt(write.key, write.intValue)
                                 : prefs.setString(write.key, write.stringValue);
}

[[noreturn]] void runWriter(const fs::path& file, int ackFd) {
  auto prefs = Prefs::open(file, [](const std::string& line) { std::fprintf(stderr, "writer: %s\n", line.c_str()); });
  for (int seq = 0; seq < kMaxWrites; ++seq) {
    if (!perform(*prefs, writesFor(seq))) _exit(2);
    if (write(ackFd, &seq, sizeof seq) != static_cast<ssize_t>(sizeof seq)) _exit(3);
  }
  _exit(0);
}

TEST(EnginePrefsKillTest, KilledWriterLosesNoAcknowledgedWrite) {
  const testing_support::TempFolder dir("smashbelt-prefs-kill");
  std::mt19937 random(kSeed);
  for (int iteration = 0; iteration < kIterations; ++iteration) {
    // Every fifth run is killed early, while the store is being created; the rest mid-stream.
    const bool isEarly = iteration % 5 == 0;
    const int acksBeforeDelay = isEarly ? 0 : std::uniform_int_distribution(1, 300)(random);
    const int delayMicros = std::uniform_int_distribution(0, isEarly ? 5000 : 200)(random);
    SCOPED_TRACE("seed " + std::to_string(kSeed) + ", iteration " + std::to_string(iteration) + ": kill " +
                 std::to_string(delayMicros) + " us after ack " + std::to_string(acksBeforeDelay));
    const fs::path file = dir / std::to_string(iteration) / "prefs.db";

    const testing_support::KillOutcome run =
        testing_support::killMidway([&](int ackFd) { runWriter(file, ackFd); }, acksBeforeDelay, delayMicros);
    const int acks = static_cast<int>(run.acks.size());
    for (int i = 0; i < acks; ++i) EXPECT_EQ(run.acks[static_cast<std::size_t>(i)], i) << "acks arrive in order";
    ASSERT_TRUE(run.killed) << "writer ended by itself, status " << run.status;

    std::vector<std::string> reports;
    auto prefs = Prefs::open(file, [&](const std::string& line) { reports.push_back(line); });
    EXPECT_TRUE(reports.empty()) << reports.front();
    // The write in flight at the kill may have landed, but only whole.
    const State found{prefs->ints(), prefs->strings()};
    EXPECT_TRUE(found == stateAfter(acks) || found == stateAfter(acks + 1))
        << acks << " writes acknowledged; store holds " << found.ints.size() << " ints, " << found.strings.size()
        << " strings";
    if (HasFailure()) break;  // one broken iteration tells the story; the seed replays it
  }
}

}  // namespace
}  // namespace engine
