// Desktop renderer figures, run under a display (xvfb-run -a):
//   BM_RenderFrame/60   CPU time of one drawn and presented frame with 60 live belt items,
//                       a HUD and two particle effects (goal: 4 ms or less)
//   BM_StartToFirstFrame  wall time from starting the binary to the end of a
//                       one-frame run (`smashbelt --frames 1`): an upper bound
//                       of start to first presented frame (goal: 200 ms or less)
// Without DISPLAY the offscreen SDL driver is used, so the numbers still come.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "common/child_process.h"
#include "common/temp_folder.h"
#include "engine/assets.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "platform/sdl/particle_field.h"
#include "platform/sdl/render_setup.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/ui_view.h"
#include "platform/sdl/window_backend.h"
#include "platform/sdl/world_view.h"

namespace {

const char* kShapes[] = {"Sphere", "Cube", "Cylinder", "Capsule", "Cone", "Torus", "Star", "Heart"};
const char* kColours[] = {"#e63946", "#ff9f1c", "#c8a165", "#7b2cbf", "#f4d35e", "#6f4518", "#ffd700", "#6c757d"};

std::string benchScene(int items) {
  std::string s = R"({"objects": [
    {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -8], "rotation": [28, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 55, "backgroundColor": "#1d1f33"}]},
    {"id": "light", "name": "Light", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
    {"id": "floor", "name": "Floor", "position": [0, -0.3, 10], "scale": [30, 1, 40], "components": [{"type": "MeshRenderer", "shape": "Plane", "color": "#23263d"}]},
    {"id": "belt", "name": "Belt", "position": [0, -0.1, 10], "scale": [3, 0.2, 30],
     "components": [{"type": "MeshRenderer", "shape": "Cube", "mainTexture": "belt"}]},
    {"id": "fx1", "name": "Splash", "position": [0, 0.6, 0], "components": [{"type": "ParticleSystem", "burstCount": 40, "lifetime": 30, "speed": 1}]},
    {"id": "fx2", "name": "Smoke", "position": [1.8, 0.4, 6], "components": [{"type": "ParticleSystem", "looping": true, "rate": 30, "lifetime": 1.5, "playOnAwake": true}]},
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}],
     "children": [
      {"id": "bar", "name": "Bar", "position": [0, 420, 0], "components": [{"type": "RectTransform", "size": [400, 36]}, {"type": "Image", "sprite": "panel", "imageType": "Sliced"}]},
      {"id": "fill", "name": "Fill", "position": [0, 420, 0], "components": [{"type": "RectTransform", "size": [392, 28]}, {"type": "Image", "sprite": "button", "imageType": "Filled", "fillAmount": 0.6}]},
      {"id": "score", "name": "Score", "position": [0, 360, 0], "components": [{"type": "RectTransform", "size": [300, 60]}, {"type": "Label", "text": "1234", "fontSize": 44, "bold": true}]},
      {"id": "coins", "name": "Coins", "position": [180, 440, 0], "components": [{"type": "RectTransform", "size": [150, 40]}, {"type": "Label", "text": "987", "fontSize": 30}]}
     ]})";
  for (int i = 0; i < items; ++i) {
    const int k = i % 8;
    const float x = static_cast<float>((i % 3) - 1), z = static_cast<float>(i / 3) * 1.4f;
    s += ",\n{\"id\": \"item" + std::to_string(i) + "\", \"name\": \"Item\", \"position\": [" + std::to_string(x) +
         ", 0.5, " + std::to_string(z) +
         "], \"scale\": [0.8, 0.8, 0.8], \"components\": [{\"type\": \"MeshRenderer\", \"shape\": \"" + kShapes[k] +
         "\", \"color\": \"" + kColours[k] + "\", \"glossiness\": 0.5}]}";
  }
  return s + "]}";
}

double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Rig {
  engine::Engine engine;
  platform::WindowBackend* window = nullptr;
  explicit Rig(int items) {
    engine.log().setEcho(false);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::limitSoftwareRasterThreads();  // as the game does
    platform::skipComposeTable();
    platform::WindowOptions o;
    o.vsync = false;  // measure the work, not the display's wait
    std::string error;
    auto b = platform::createWindowBackend(o, error);
    if (!b) return;
    window = static_cast<platform::WindowBackend*>(b.get());
    engine.setBackend(std::move(b));
    engine.assets().add("texture", "belt",
                        {{"pattern", "stripes"}, {"color", "#3a3d5c"}, {"color2", "#2b2d42"}, {"repeat", {1, 8}}});
    engine.assets().add("sprite", "panel",
                        {{"shape", "roundrect"}, {"color", "#2b2d42"}, {"size", {400, 200}}, {"radius", 24}});
    engine.assets().add("sprite", "button",
                        {{"shape", "roundrect"}, {"color", "#ef8354"}, {"size", {260, 90}}, {"radius", 20}});
    engine.content().addScene({"bench", "scenes/bench.json", nlohmann::json::parse(benchScene(items))});
    engine.content().setBuildList({"bench"});
    if (!engine.content().buildTemplates(engine.world(), error) || !engine.loadSceneNow(0)) window = nullptr;
  }
};

void BM_RenderFrame(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(0)));
  if (!rig.window) {
    state.SkipWithError("no window could be opened");
    return;
  }
  std::vector<engine::SceneObject*> items;
  rig.engine.world().forEachObject([&](engine::SceneObject& o) {
    if (o.name() == "Item") items.push_back(&o);
    return true;
  });
  rig.engine.runFrame(1.f / 60.f);  // sprites, text and meshes made once, as in play
  rig.engine.world().forEachObject([](engine::SceneObject& o) {
    if (auto* p = o.getComponent<engine::ParticleSystem>(); p && !p->looping) p->Play();
    return true;
  });
  float t = 0;
  const double processStart = processCpuSeconds();
  for (auto _ : state) {
    t += 1.f / 60.f;
    for (std::size_t i = 0; i < items.size(); ++i) {  // the belt moves them along
      engine::Vec3 p = items[i]->transform().localPosition();
      // Along the belt and round again; the same spread of depths however long the run.
      const float along = std::fmod(static_cast<float>(i / 3) * 1.4f - t * 2.f, 28.f);
      p.z = along < 0 ? along + 28.f : along;
      items[i]->transform().setLocalPosition(p);
      items[i]->transform().setLocalEulerAngles({0, t * 90.f, 0});
    }
    rig.engine.runFrame(1.f / 60.f);
  }
  state.counters["triangles"] = static_cast<double>(rig.window->lastTriangleCount());
  // The CPU column is this thread's; the software rasteriser's own threads come on top.
  state.counters["process_cpu_ms"] =
      benchmark::Counter((processCpuSeconds() - processStart) * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RenderFrame)->Arg(60)->Unit(benchmark::kMillisecond);

// Only our side of the same frame: world and interface passes to sorted
// triangles, without SDL. On a machine with a GPU this is most of the CPU
// cost; under Xvfb the rest of BM_RenderFrame is Mesa rasterising in software.
void BM_BuildFrame(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(0)));
  if (!rig.window) {
    state.SkipWithError("no window could be opened");
    return;
  }
  rig.engine.runFrame(1.f / 60.f);
  platform::WorldView world;
  platform::UiView ui;
  platform::ParticleField particles;
  platform::WorldFrame frame;
  std::vector<platform::UiCommand> commands;
  const platform::Viewport vp;
  for (auto _ : state) {
    particles.update(rig.engine.world(), 1.f / 60.f);
    world.build(
        rig.engine.world(), particles, vp, {},
        [](const engine::Texture&) {
          return engine::Vec2{1, 8};
        },
        frame);
    ui.build(rig.engine.world(), nullptr, vp, nullptr, commands);
    benchmark::DoNotOptimize(frame.triangles.data());
  }
  state.counters["triangles"] = static_cast<double>(frame.triangles.size());
}
BENCHMARK(BM_BuildFrame)->Arg(60)->Unit(benchmark::kMillisecond);

// The game binary sits next to this one in the build folder.
std::string gameBinary() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("smashbelt") : (self.parent_path() / "smashbelt").string();
}

// Spawns the binary as a windowed driver and waits for the reply to a one
// frame step: the reply is written after that frame was drawn and presented.
void BM_StartToFirstFrame(benchmark::State& state) {
  const testing_support::TempFolder folder("sb-bench-start");
  const std::string prefs = (folder / "prefs.db").string();
  const std::string binary = gameBinary();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    using testing_support::Stream;
    testing_support::ChildProcess game(
        {{binary, "--driver", "--window", "--prefs", prefs}, {}, Stream::pipe(), Stream::pipe(), Stream::null()});
    if (!game.started()) {
      state.SkipWithError("the binary could not be started");
      return;
    }
    if (!game.exchange(R"({"op":"step","frames":1})")) state.SkipWithError("no reply to the first step");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }  // the end of its input ends the driver
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
