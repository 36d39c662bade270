// Tween costs: the tween step with 1,000 concurrent tweens (goal: at most
// 50 us per frame), the same inside a whole frame of the motion components'
// scene shape, and starting then finishing tweens as games do (coin flights,
// looping scalers re-arming from completion actions).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "platform/headless/headless_backend.h"

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.f / 60.f;

struct Bench {
  Bench() {
    e.log().setEcho(false);
    e.setBackend(std::make_unique<platform::HeadlessBackend>(kFrame));
    engine::Scene& scene = e.world().addScene("bench", 0);
    for (int i = 0; i < kTweens; ++i) {
      engine::SceneObject& o = e.world().createObject("o" + std::to_string(i), scene);
      images.push_back(&o.addComponent<engine::Image>());
      objects.push_back(&o);
    }
    for (engine::SceneObject* o : objects) e.world().awaken(*o);
  }
  // Every property kind and a spread of curves, as endless ping-pongs so the
  // count stays at kTweens however long the benchmark runs.
  void startMix() {
    engine::Tweens& t = engine::Tweens::of(e);
    const engine::Ease curves[] = {engine::Ease::Linear, engine::Ease::OutExpo, engine::Ease::InOutQuad,
                                   engine::Ease::OutBack, engine::Ease::OutElastic, engine::Ease::InOutSine};
    for (int i = 0; i < kTweens; ++i) {
      engine::SceneObject& o = *objects[static_cast<std::size_t>(i)];
      const engine::Ease ease = curves[i % 6];
      const float seconds = 0.5f + 0.001f * static_cast<float>(i);
      engine::TweenHandle h;
      switch (i % 6) {
        case 0: h = t.moveLocal(o, {10, 5, 0}, seconds); break;
        case 1: h = t.move(o, {-3, 2, 1}, seconds); break;
        case 2: h = t.rotateLocal(o, {0, 0, 45}, seconds); break;
        case 3: h = t.scaleLocal(o, {1.2f, 1.2f, 1.2f}, seconds); break;
        case 4: h = t.alpha(*images[static_cast<std::size_t>(i)], 0, seconds); break;
        default: h = t.value(o, 0, 1, seconds, [this](float v) { sink += v; }); break;
      }
      h.ease(ease).pingPong();
    }
  }
  engine::Engine e;
  std::vector<engine::SceneObject*> objects;
  std::vector<engine::Image*> images;
  float sink = 0;
};

void BM_TweenStep1000Concurrent(benchmark::State& state) {
  Bench b;
  b.startMix();
  engine::Tweens& t = engine::Tweens::of(b.e);
  for (auto _ : state) {
    b.e.time().time += kFrame;
    t.lateStep(kFrame);
  }
  benchmark::DoNotOptimize(b.sink);
  state.counters["tweens"] = static_cast<double>(t.count());
}
BENCHMARK(BM_TweenStep1000Concurrent)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000Tweens(benchmark::State& state) {
  Bench b;
  b.startMix();
  for (auto _ : state) b.e.runFrame(kFrame);
  benchmark::DoNotOptimize(b.sink);
}
BENCHMARK(BM_FrameWith1000Tweens)->Unit(benchmark::kMicrosecond);

// Per iteration: 1,000 short tweens started, run to their end and their
// completion actions fired (3 frames of 1/60 s each).
void BM_StartAndFinish1000(benchmark::State& state) {
  Bench b;
  engine::Tweens& t = engine::Tweens::of(b.e);
  int done = 0;
  for (auto _ : state) {
    for (engine::SceneObject* o : b.objects)
      t.moveLocal(*o, {1, 2, 3}, 2 * kFrame).ease(engine::Ease::OutExpo).onComplete([&done] { ++done; });
    for (int f = 0; f < 3; ++f) {
      b.e.time().time += kFrame;
      t.lateStep(kFrame);
    }
  }
  benchmark::DoNotOptimize(done);
  state.counters["left"] = static_cast<double>(t.count());
}
BENCHMARK(BM_StartAndFinish1000)->Unit(benchmark::kMicrosecond);

}  // namespace
