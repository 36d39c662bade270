#pragma once
// The backend for tests, the driver and headless runs: a fixed frame time,
// input that is scripted, nothing drawn or heard (the engine's recorder
// already keeps every platform call).
#include "engine/backend.h"
#include "engine/input.h"

namespace platform {

class HeadlessBackend : public engine::Backend {
 public:
  explicit HeadlessBackend(float frameSeconds = 1.f / 60.f) : frameSeconds_(frameSeconds) {}
  const char* name() const override { return "headless"; }

  // Scripted input: takes effect at the next sampled frame.
  void setPointerHeld(bool held);
  void pressBack() { pointer_.pressBack(); }
  void setPointerPosition(engine::Vec2 p) { pointer_.position = p, pointer_.inside = true; }

  void scriptPointer(bool held) override { setPointerHeld(held); }
  void scriptPointerPosition(const engine::Vec2& p) override { setPointerPosition(p); }
  void scriptBack() override { pressBack(); }

  engine::InputSample sampleInput() override;
  void render(engine::Engine&) override {}
  float frameSeconds() override { return frameSeconds_; }

 private:
  float frameSeconds_;
  engine::PointerTracker pointer_;
};

}  // namespace platform
