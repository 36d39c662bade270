// The belt's costs on the real play scene: one frame with 60 items alive
// (game logic and physics), a whole 60-second level played by the bot, and
// the long belt workload at two spawn rates. The content is the game's own
// (content/ in the source tree); loading is left out of every timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/autoplay.h"
#include "app/belt_watch.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/recorder.h"
#include "flow/UIManager.h"
#include "gameplay/GamePlayManager.h"
#include "platform/headless/headless_backend.h"
#include "state/GameManager.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// An engine on the real content, the way a headless run sets it up.
struct Game {
  explicit Game(const std::vector<std::string>& overrides = {}) {
    e.log().setEcho(false);
    e.recorder().setKeeping(false);
    auto b = std::make_unique<platform::HeadlessBackend>(kFrame);
    backend = b.get();
    e.setBackend(std::move(b));
    e.random().seed(7);
    std::string error;
    ok = e.content().loadDirectory(std::string(SMASHBELT_SOURCE_DIR) + "/content", e.assets(), error);
    for (const std::string& o : overrides) ok = ok && e.content().applyOverride(o, e.world(), error);
    ok = ok && e.content().buildTemplates(e.world(), error) && e.loadSceneNow("menu");
    if (!ok) message = error;
  }
  GamePlayManager& spawner() { return *GamePlayManager::Instance.get(); }
  engine::Engine e;
  platform::HeadlessBackend* backend = nullptr;
  bool ok = false;
  std::string message;
};

std::vector<std::string> beltWorkload(const std::string& interval) {
  const std::string at = "LevelManager/LevelManager.Levels[*].";
  return {at + "ObstacleCount=0", at + "VibrationObstacleCount=0", at + "CollectableCount=0",
          at + "TotalObjects=1000000", at + "Min=" + interval, at + "Max=" + interval};
}

// Game logic and physics of one frame with 60 items on the belt and the
// hammer swinging: items that reach the end are put back at the spawn point
// between frames, so the count stays at 60.
void BM_PlayFrameWith60Items(benchmark::State& state) {
  Game g(beltWorkload("1000"));  // no stream: the bench keeps its own 60 items
  if (!g.ok) return state.SkipWithError(g.message.c_str());
  g.e.runFrame(kFrame);
  GamePlayManager& s = g.spawner();
  s.gamestarted = true;
  std::vector<engine::SceneObject*> items;
  const char* kinds[] = {"Apple", "Orange", "Potato"};
  for (int i = 0; i < 60; ++i) {
    engine::SceneObject* o = s.Pool->GetPooledObject(kinds[i % 3]);
    o->transform().setPosition({12.f - 0.33f * static_cast<float>(i), 0.5f, 0});
    o->setActive(true);
    items.push_back(o);
  }
  g.backend->scriptPointer(true);
  for (int i = 0; i < 120; ++i) g.e.runFrame(kFrame);
  for (auto _ : state) {
    g.e.runFrame(kFrame);
    // Back on the belt as the spawner would put them; a few per frame at most.
    for (engine::SceneObject* o : items)
      if (!o->activeSelf()) {
        o->transform().setPosition({12, 0.5f, 0});
        o->setActive(true);
      }
  }
  int alive = 0;
  for (engine::SceneObject* o : items) alive += o->activeSelf();
  state.counters["items"] = alive;
}
BENCHMARK(BM_PlayFrameWith60Items)->Unit(benchmark::kMicrosecond);

// A 60-second level played through by the bot from its start (the scene
// already loaded), reported as wall time for the level's 3,600 frames.
void BM_HeadlessSixtySecondLevel(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Level 1 stretched to a minute: 13 items at 4.5 s.
    Game g({"LevelManager/LevelManager.Levels[0].Min=4.5", "LevelManager/LevelManager.Levels[0].Max=4.5"});
    if (!g.ok) return state.SkipWithError(g.message.c_str());
    app::BeltWatch watch(g.e);
    app::AutoplaySettings settings;
    settings.print = false;
    app::Autoplay bot(g.e, watch, settings);
    state.ResumeTiming();
    for (int frame = 0; frame < 3600; ++frame) {
      g.e.runFrame(kFrame);
      watch.observe();
      bot.afterFrame();
    }
    state.counters["spawns"] = static_cast<double>(watch.totals().spawns);
  }
}
BENCHMARK(BM_HeadlessSixtySecondLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

// The belt workload of the binary's --stats run, in process: 6,000 frames
// after a 10-second warm-up, per frame.
void BM_BeltWorkload(benchmark::State& state, const char* interval) {
  Game g(beltWorkload(interval));
  if (!g.ok) return state.SkipWithError(g.message.c_str());
  app::BeltWatch watch(g.e);
  app::AutoplaySettings settings;
  settings.print = false;
  settings.attempts = 0;
  app::Autoplay bot(g.e, watch, settings);
  auto frame = [&] {
    g.e.runFrame(kFrame);
    watch.observe();
    bot.afterFrame();
  };
  for (int i = 0; i < 600; ++i) frame();
  for (auto _ : state) frame();
  state.counters["alive"] = watch.activeCount();
}
BENCHMARK_CAPTURE(BM_BeltWorkload, interval_500ms, "0.5")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_BeltWorkload, interval_50ms, "0.05")->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
