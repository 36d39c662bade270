#pragma once
// The engine runtime: one per process. Owns the world, time, scheduler,
// routines, input, assets, content, preference store, audio and application
// facades, and runs the frame loop in the order documented in engine/time.h.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

//
// The facade only: the parts a caller reaches through an accessor include
// their own header (engine/assets.h, engine/content.h, engine/recorder.h),
// so a file that only reads the time or the log does not compile the JSON
// library. The scheduler and the routine runner are the engine's own
// (engine/internal).
#include "engine/app.h"
#include "engine/audio.h"
#include "engine/backend.h"
#include "engine/frame_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/world.h"

namespace engine {

class Assets;
class Content;
class Recorder;
class RoutineRunner;
class Scheduler;
struct Scene;
struct SceneDef;

class Engine {
 public:
  // Starts with an in-memory store and a null backend; the app swaps in the real ones.
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine, for the game's static accessors over the store
  // (they must work before any component exists). Null when none runs.
  static Engine* current();

  World& world() { return *world_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Log& log() { return log_; }
  const Log& log() const { return log_; }
  Random& random() { return random_; }
  Scheduler& scheduler() { return *scheduler_; }
  RoutineRunner& routines() { return *routines_; }
  const InputState& input() const { return input_; }
  Assets& assets() { return *assets_; }
  Content& content() { return *content_; }
  Prefs& prefs() { return *prefs_; }
  Audio& audio() { return *audio_; }
  App& app() { return *app_; }
  Recorder& recorder() { return *recorder_; }
  Backend& backend() { return *backend_; }

  void setBackend(std::unique_ptr<Backend> backend);
  void setPrefs(std::unique_ptr<Prefs> prefs);
  FrameSystem& addSystem(std::unique_ptr<FrameSystem> system);
  // Looked up every frame by several subsystems: found once by a cast, then
  // by the type's identity.
  template <class S>
  S* system() const {
    const std::type_info* type = &typeid(S);
    for (const auto& [known, found] : systemsByType_)
      if (known == type) return static_cast<S*>(found);
    for (const auto& s : systems_)
      if (auto* p = dynamic_cast<S*>(s.get())) {
        systemsByType_.emplace_back(type, p);
        return p;
      }
    return nullptr;
  }

  // --- scenes (take effect in step 2 of the next frame; the last request wins)
  void loadScene(int buildIndex);
  void loadScene(const std::string& name);
  // Loads a scene at once, outside the frame loop (start-up and tests).
  bool loadSceneNow(int buildIndex);
  bool loadSceneNow(const std::string& name);
  const Scene* activeScene() const;

  // --- the frame loop
  // Runs one frame of `realSeconds` (the backend's frame time when negative).
  void runFrame(float realSeconds = -1);
  bool quitRequested() const { return app_->quitRequested() || backend_->closeRequested(); }

  // Makes a copy of a template by name (content/templates); null and a log line when unknown.
  SceneObject* instantiateTemplate(const std::string& name, SceneObject* parent = nullptr);

 private:
  void applyPendingLoad();
  bool loadSceneByDef(const SceneDef& def);

  Log log_;
  Time time_;
  Random random_;
  InputState input_;
  std::unique_ptr<Recorder> recorder_;
  std::unique_ptr<Assets> assets_;
  std::unique_ptr<Content> content_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<RoutineRunner> routines_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<App> app_;
  std::vector<std::unique_ptr<FrameSystem>> systems_;
  // Found systems by the type asked for; a system is never removed.
  mutable std::vector<std::pair<const std::type_info*, FrameSystem*>> systemsByType_;
  std::unique_ptr<World> world_;  // last: its objects may reach everything above while dying
  std::optional<std::variant<int, std::string>> pendingLoad_;
  Engine* previous_ = nullptr;
};

}  // namespace engine
