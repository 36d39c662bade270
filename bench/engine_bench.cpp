// Engine core costs: a frame of idle components, delayed-call scheduling and
// firing as the queue grows, and loading a scene of 500 objects.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content.h"
#include "engine/engine.h"
#include "engine/internal/invoke.h"
#include "engine/reflect_table.h"
#include "platform/headless/headless_backend.h"

namespace {

// Its tick is empty, so a frame over many of these costs only what the engine spends reaching
// them.
class IdleTicker : public engine::Component {
  SB_COMPONENT(IdleTicker)
 public:
  int counter = 0;
  void Fire() { ++counter; }

 protected:
  void tick() override {}
};

// Scenes name the type and callLater names Fire by string, so renaming either here means changing
// those strings too.
void IdleTicker::describe(engine::TypeBuilder<IdleTicker>& t) {
  t.field("counter", &IdleTicker::counter).method("Fire", &IdleTicker::Fire);
}
SB_REGISTER_COMPONENT(IdleTicker)

nlohmann::json sceneOf(int objects, bool widgets) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < objects; ++i) {
    nlohmann::json comps = nlohmann::json::array({{{"type", "IdleTicker"}}});
    if (widgets) {
      comps.push_back({{"type", "RectTransform"}, {"size", {120, 40}}});
      comps.push_back({{"type", "Label"}, {"text", "item " + std::to_string(i)}, {"fontSize", 28}});
    }
    list.push_back({{"id", "o" + std::to_string(i)}, {"position", {i, 0, 0}}, {"components", comps}});
  }
  return {{"name", "bench"}, {"objects", list}};
}

// The one-entry build list makes "bench" index 0, the index every benchmark here loads. Templates
// are built here, before that load.
void prepare(engine::Engine& e, const nlohmann::json& scene) {
  e.log().setEcho(false);
  e.setBackend(std::make_unique<platform::HeadlessBackend>());
  e.content().addScene({"bench", "scenes/bench.json", scene});
  e.content().setBuildList({"bench"});
  std::string error;
  e.content().buildTemplates(e.world(), error);
}

void BM_FrameWith1000IdleComponents(benchmark::State& state) {
  engine::Engine e;
  prepare(e, sceneOf(1000, false));
  e.loadSceneNow(0);
  // One frame outside the timing keeps any first-frame work out of the figure.
  e.runFrame(1.f / 60.f);
  for (auto _ : state) e.runFrame(1.f / 60.f);
}
BENCHMARK(BM_FrameWith1000IdleComponents);

// Per delayed call: schedule it into a queue already holding N, then let it fire.
void BM_DelayedCallScheduleAndFire(benchmark::State& state) {
  engine::Engine e;
  prepare(e, sceneOf(1, false));
  e.loadSceneNow(0);
  e.runFrame(1.f / 60.f);
  engine::Component* c = e.world().loadedScenes()[0]->roots[0]->components()[0].get();
  const long pending = state.range(0);
  // The delays start at 1,000,000 and the timed loop does not advance the clock, so none of these
  // comes due and the queue keeps its N entries.
  for (long i = 0; i < pending; ++i) c->callLater("Fire", 1e6f + static_cast<float>(i));
  for (auto _ : state) {
    c->callLater("Fire", 0);
    e.scheduler().runDue(e.time().time, e.log());
  }
  state.SetComplexityN(pending);
}
// Runs at 100, 1,000, 10,000 and 100,000 pending calls; Complexity fits the growth from the N set
// above.
BENCHMARK(BM_DelayedCallScheduleAndFire)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

void BM_LoadScene500Objects(benchmark::State& state) {
  engine::Engine e;
  prepare(e, sceneOf(500, true));
  // Templates were built in prepare, so only the load is timed: 500 objects with three listed
  // components each.
  for (auto _ : state) e.loadSceneNow(0);
}
BENCHMARK(BM_LoadScene500Objects)->Unit(benchmark::kMillisecond);

}  // namespace
