// The belt workload at a given number of live items, in process: the spawn
// interval is the items' time on the belt divided by the count, the bot
// holds the finger, and every frame is timed after the belt has filled.
// tools/plot_scaling.py runs the same workload through the binary.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/belt_watch.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/recorder.h"
#include "platform/headless/headless_backend.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
// From the start of play to an item's release, as --stats reports it
// (mean_life_frames 392 at 60 frames a second).
constexpr double kSecondsOnBelt = 6.53;
// The bot presses "Start" about a second in; the belt is full 6.5 s later.
constexpr int kFillFrames = 480;

void BM_BeltScaling(benchmark::State& state) {
  const auto live = static_cast<double>(state.range(0));
  const std::string at = "LevelManager/LevelManager.Levels[*].";
  const std::string interval = std::to_string(kSecondsOnBelt / live);
  engine::Engine e;
  e.log().setEcho(false);
  e.recorder().setKeeping(false);
  e.setBackend(std::make_unique<platform::HeadlessBackend>(kFrame));
  e.random().seed(7);
  std::string error;
  bool ok = e.content().loadDirectory(std::string(SMASHBELT_SOURCE_DIR) + "/content", e.assets(), error);
  for (const std::string& o : {at + "ObstacleCount=0", at + "VibrationObstacleCount=0", at + "CollectableCount=0",
                               at + "TotalObjects=100000000", at + "Min=" + interval, at + "Max=" + interval})
    ok = ok && e.content().applyOverride(o, e.world(), error);
  ok = ok && e.content().buildTemplates(e.world(), error) && e.loadSceneNow("menu");
  if (!ok) return state.SkipWithError(error.c_str());
  app::BeltWatch watch(e);
  app::AutoplaySettings settings;
  settings.print = false;
  settings.attempts = 0;
  app::Autoplay bot(e, watch, settings);
  auto frame = [&] {
    e.runFrame(kFrame);
    watch.observe();
    bot.afterFrame();
  };
  for (int i = 0; i < kFillFrames; ++i) frame();
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["alive"] = watch.activeCount();
  if (!micros.empty()) {
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["max_us"] = micros.back();
  }
}
BENCHMARK(BM_BeltScaling)
    ->Arg(13)
    ->Arg(126)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);

}  // namespace
