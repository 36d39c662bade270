/*
 * Builds the engine's parts and drives them one frame at a time. loadScene only checks and stores
 * a request, which runFrame applies after input and before starts; start-up code reaches the same
 * loading path at once through loadSceneNow. Engines may nest: each remembers the one that was
 * current before it.
 */
#include "engine/engine.h"

#include <cmath>

#include "engine/assets.h"
#include "engine/content.h"
#include "engine/internal/invoke.h"
#include "engine/internal/routine_runner.h"
#include "engine/recorder.h"
#include "engine/ui_events.h"

namespace engine {
namespace {
Engine* gCurrent = nullptr;

// Gives backend_ something to call from construction on, with no input, no drawing and a steady
// 1/60 s frame.
class NullBackend : public Backend {
 public:
  const char* name() const override { return "null"; }
  InputSample sampleInput() override { return {}; }
  void render(Engine&) override {}
  float frameSeconds() override { return 1.f / 60.f; }
};
}  // namespace

// Members are initialised in the header's declaration order, whatever the order here. Audio, App
// and World receive a reference to an engine still under construction, and Engine::current() names
// the previous engine until the body runs.
Engine::Engine()
    : recorder_(std::make_unique<Recorder>()),
      assets_(std::make_unique<Assets>()),
      content_(std::make_unique<Content>()),
      scheduler_(std::make_unique<Scheduler>()),
      routines_(std::make_unique<RoutineRunner>()),
      prefs_(Prefs::inMemory()),
      backend_(std::make_unique<NullBackend>()),
      audio_(std::make_unique<Audio>(*this)),
      app_(std::make_unique<App>(*this)),
      world_(std::make_unique<World>(*this)),
      previous_(gCurrent) {
  gCurrent = this;
}

Engine::~Engine() {
  // Done by hand so that objects die while gCurrent still names this engine and the other members
  // still exist.
  world_.reset();
  // An engine made inside another's lifetime (a test's scratch engine) hands back.
  if (gCurrent == this) gCurrent = previous_;
}

Engine* Engine::current() { return gCurrent; }

void Engine::setBackend(std::unique_ptr<Backend> backend) { backend_ = std::move(backend); }
void Engine::setPrefs(std::unique_ptr<Prefs> prefs) { prefs_ = std::move(prefs); }

// The returned reference survives later additions, since growing the vector moves the owning
// pointers and not the systems.
FrameSystem& Engine::addSystem(std::unique_ptr<FrameSystem> system) {
  systems_.push_back(std::move(system));
  return *systems_.back();
}

// The request is recorded before it is checked, so refused ones are recorded too. A refused
// request leaves an earlier pending one in place.
void Engine::loadScene(int buildIndex) {
  recorder_->record(time_.frameCount, "scene.load", {{"index", buildIndex}});
  if (!content_->sceneAt(buildIndex)) {
    log_.write("loadScene: no scene at build index " + std::to_string(buildIndex));
    return;
  }
  pendingLoad_ = buildIndex;
}

void Engine::loadScene(const std::string& name) {
  recorder_->record(time_.frameCount, "scene.load", {{"name", name}});
  if (!content_->scene(name)) {
    log_.write("loadScene: no scene named \"" + name + "\" in the build list");
    return;
  }
  pendingLoad_ = name;
}

// The old scenes are unloaded before the new one is built, so a build error returns false with no
// way back to them.
bool Engine::loadSceneByDef(const SceneDef& def) {
  world_->unloadAllScenes();
  // Stays -1 for a scene outside the build list; if a name is listed twice, the last position
  // wins.
  int index = -1;
  const auto& list = content_->buildList();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == def.name) index = static_cast<int>(i);
  const std::string shown = def.root.contains("name") && def.root["name"].is_string()
                                ? def.root["name"].get<std::string>()
                                : def.name;
  Scene& scene = world_->addScene(shown, index);
  std::string error;
  if (!content_->buildScene(*world_, def, scene, error)) {
    log_.write(error);
    return false;
  }
  // Awakening runs hooks that may change scene.roots, so the loop walks a copy and skips roots the
  // world no longer finds.
  const std::vector<SceneObject*> roots = scene.roots;
  for (SceneObject* r : roots)
    if (world_->objectByUid(r->uid())) world_->awaken(*r);
  return true;
}

bool Engine::loadSceneNow(int buildIndex) {
  const SceneDef* def = content_->sceneAt(buildIndex);
  if (!def) return log_.write("loadScene: no scene at build index " + std::to_string(buildIndex)), false;
  return loadSceneByDef(*def);
}

bool Engine::loadSceneNow(const std::string& name) {
  const SceneDef* def = content_->scene(name);
  if (!def) return log_.write("loadScene: no scene named \"" + name + "\""), false;
  return loadSceneByDef(*def);
}

const Scene* Engine::activeScene() const {
  const auto& scenes = world_->loadedScenes();
  return scenes.empty() ? nullptr : scenes.back().get();
}

void Engine::applyPendingLoad() {
  if (!pendingLoad_) return;
  // Taken out and cleared before loading, so a loadScene call made by a hook during the load
  // survives as the next frame's request.
  auto request = *pendingLoad_;
  pendingLoad_.reset();
  if (std::holds_alternative<int>(request))
    loadSceneNow(std::get<int>(request));
  else
    loadSceneNow(std::get<std::string>(request));
}

SceneObject* Engine::instantiateTemplate(const std::string& name, SceneObject* parent) {
  SceneObject* proto = content_->templateRoot(name);
  if (!proto) {
    log_.write("no template named \"" + name + "\"");
    return nullptr;
  }
  return &world_->instantiate(*proto, parent);
}

// A timeScale of 0 stops game time and adds nothing towards physics steps, while input, ticks and
// rendering go on.
void Engine::runFrame(float realSeconds) {
  if (realSeconds < 0) realSeconds = backend_->frameSeconds();
  time_.frameCount += 1;
  time_.unscaledDeltaTime = realSeconds;
  time_.deltaTime = realSeconds * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += realSeconds;
  time_.realtimeSinceStartup += realSeconds;

  // 1. input
  const InputSample s = backend_->sampleInput();
  // Must be read before the next line overwrites it. A tap shorter than a frame shows no change in
  // held, so the sample's own flags set both pressed and released in one frame.
  const bool wasHeld = input_.pointerHeld;
  input_.pointerHeld = s.pointerHeld;
  input_.pointerPressedThisFrame = s.pressedDuringFrame || (!wasHeld && s.pointerHeld);
  input_.pointerReleasedThisFrame = s.releasedDuringFrame || (wasHeld && !s.pointerHeld);
  input_.backDownThisFrame = s.backPressed;
  input_.pointerPosition = s.pointerPosition;
  input_.pointerInside = s.pointerInside;
  // Interface events see this frame's input before anything else does.
  UiEvents::of(*this).update();

  // 2. scene loads
  applyPendingLoad();

  // 3. starts
  world_->runStarts();

  // 4. physics
  time_.fixedAccumulator += time_.deltaTime;
  // Small slack so 0.02 s steps are not lost to float rounding of the frame time.
  while (time_.fixedAccumulator + 1e-6 >= time_.fixedDeltaTime) {
    // The remainder carries over: with 0.02 s steps, a 0.05 s frame runs two and leaves 0.01 s, so
    // the next such frame runs three. The slack can leave it slightly below zero, which the next
    // frame absorbs.
    time_.fixedAccumulator -= time_.fixedDeltaTime;
    world_->physicsTickAll();
    // By index: a step may create a system lazily (push_back).
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(time_.fixedDeltaTime);
  }

  // 5. tick
  world_->tickAll();

  // 6. delayed calls, routines, tweens
  scheduler_->runDue(time_.time, log_);
  routines_->runDue(time_.time, time_.frameCount);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->lateStep(time_.deltaTime);

  // 7. destroyed objects leave, then render
  world_->flushDestroyed();
  backend_->render(*this);
}

}  // namespace engine
