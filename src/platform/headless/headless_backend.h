#pragma once
// The backend for tests, the driver and headless runs: a fixed frame time,
// input that is scripted, nothing drawn or heard (the engine's recorder
// already keeps every platform call).
#include "engine/backend.h"
#include "engine/input.h"

namespace platform {

// Told of every scripted input as it arrives, so a run's input can be recorded where it
// reaches the engine, whoever scripted it.
class ScriptListener {
 public:
  virtual ~ScriptListener() = default;
  virtual void pointerScripted(bool held) = 0;
  virtual void positionScripted(engine::Vec2 canvasPoint) = 0;
  virtual void backScripted() = 0;
};

class HeadlessBackend : public engine::Backend {
 public:
  explicit HeadlessBackend(float frameSeconds = 1.f / 60.f) : frameSeconds_(frameSeconds) {}
  const char* name() const override { return "headless"; }

  // Scripted input: takes effect at the next sampled frame.
  void setPointerHeld(bool held);
  void pressBack() { pointer_.pressBack(); }
  void setPointerPosition(engine::Vec2 p) { pointer_.position = p, pointer_.inside = true; }

  void scriptPointer(bool held) override;
  void scriptPointerPosition(const engine::Vec2& p) override;
  void scriptBack() override;
  // Not owned; null stops the telling.
  void setListener(ScriptListener* listener) { listener_ = listener; }

  engine::InputSample sampleInput() override;
  void render(engine::Engine&) override {}
  float frameSeconds() override { return frameSeconds_; }

 private:
  float frameSeconds_;
  engine::PointerTracker pointer_;
  ScriptListener* listener_ = nullptr;
};

}  // namespace platform
