// Goals: a read within 100 ns (the game reads the store on every property access), a write
// with a median within 100 us (every assignment writes through to the file).
#include "engine/prefs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "common/temp_folder.h"

namespace {

// About as many keys as a player's save holds.
void fillLikeASave(engine::Prefs& prefs) {
  for (int i = 0; i < 40; ++i) prefs.setInt("Key" + std::to_string(i), i);
  prefs.setInt("Player's HighScore", 1200);
  prefs.setString("LastButtonOpen", "638512345678901234");
}

void BM_PrefsGetInt(benchmark::State& state) {
  auto prefs = engine::Prefs::inMemory();
  fillLikeASave(*prefs);
  const std::string key = "Player's HighScore";
  for (auto _ : state) benchmark::DoNotOptimize(prefs->getInt(key));
}
BENCHMARK(BM_PrefsGetInt);

// As game code calls it: a literal key, so every read first builds a std::string (this one is
// past the short-string buffer, so that is a heap allocation).
void BM_PrefsGetIntFromLiteral(benchmark::State& state) {
  auto prefs = engine::Prefs::inMemory();
  fillLikeASave(*prefs);
  for (auto _ : state) benchmark::DoNotOptimize(prefs->getInt("Player's HighScore"));
}
BENCHMARK(BM_PrefsGetIntFromLiteral);

// Each write is timed alone, so the median and the tail (WAL checkpoints) show, not only the mean.
void BM_PrefsSetIntToFile(benchmark::State& state) {
  const testing_support::TempFolder dir("smashbelt-prefs-bench");
  auto prefs = engine::Prefs::open(dir / "prefs.db",
                                   [&state](const std::string& line) { state.SkipWithError(line.c_str()); });
  fillLikeASave(*prefs);
  std::vector<double> micros;
  int coins = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!prefs->setInt("Coins", ++coins)) break;
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  if (!micros.empty()) {
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
  }
  prefs.reset();
}
BENCHMARK(BM_PrefsSetIntToFile);

}  // namespace
